#pragma once

struct ListContext;

// Removes the item at pos (1..count) and refreshes totals and status.
void RemoveItem(ListContext &context, int pos);
// Removes every item, after asking when askFirst; refreshes totals and status in every case.
void ClearList(ListContext &context, bool askFirst);
// Stops a running add: it adds no further file, and the adding display goes. Every command
// that replaces the list (a new list, an opened list, a change of type) calls this first, so
// the rest of the files never land in the new list.
void EndAdding(ListContext &context);
