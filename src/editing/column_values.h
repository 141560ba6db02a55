#pragma once
#include <QStringList>

class MediaList;

// The distinct texts of a column (0-based), in the order of their first occurrence; an empty
// cell counts as a text of its own. Compared exactly, letter case included.
QStringList CollectColumnValues(const MediaList &list, int column);
