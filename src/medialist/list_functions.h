#pragma once

struct ListContext;

// Removes the item at pos (1..count) and refreshes totals and status.
void RemoveItem(ListContext &context, int pos);
// Removes every item, after asking when askFirst; refreshes totals and status in every case.
void ClearList(ListContext &context, bool askFirst);
