#pragma once
#include <QString>

// The status light: nothing before the first list, then green when the list can be joined.
enum class ListStatus { None, Green, Red };

// The light's name as the information panel and the command-line tool show it ("Green"; ""
// for None).
QString ListStatusName(ListStatus status);
