#pragma once

struct ListContext;

// Exchange the item at index with its upper (lower) neighbour, rebuild both from their files
// and select the moved item. At the list's end only the list gets the keyboard focus.
void MoveItemUp(ListContext &context, int index);
void MoveItemDown(ListContext &context, int index);
// Moves the item at from so that it stands at to (both 1..count), as a drag in the list does:
// the moved item and the item now at from are rebuilt from their files, the moved one selected.
void MoveItemTo(ListContext &context, int from, int to);
