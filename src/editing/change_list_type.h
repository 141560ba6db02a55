#pragma once

struct ListContext;

// Switches the list to the other type (WMA <-> WMV). A list holding items is emptied first,
// after offering to save it.
void ChangeListType(ListContext &context);
