/*
 * Moves one item within the list and rebuilds the items at both ends of the move from their files.
 * The public functions check the positions and settle the moves that would change nothing; the
 * rest go through MoveAndReread, which does the move, the rereading, the totals and the selection
 * as one ListChange.
 */
#include "item_moves.h"

#include "list_change.h"

#include "list_context.h"
#include "list_totals.h"
#include "list_view_access.h"
#include "media_list.h"
#include "media_property_reader.h"

namespace {

void FocusList(ListContext &context)
{
    if (context.view)
        context.view->focusList();
}

void MoveAndReread(ListContext &context, int from, int to)
{
    ListChange change(context, QCoreApplication::translate("ListChange", "Move Item"));
    MediaList &list = *context.list;
    list.moveItem(from, to);
    // The moved item takes only its name and path along; everything else is read anew.
    MediaItem fresh;
    // Copied out before setRecord replaces the whole record, which clears the old cells.
    fresh.path = list.record(to).path;
    fresh.fileName = list.record(to).fileName;
    list.setRecord(to, std::move(fresh));
    // The position the item left now holds another one: moving item 3 up puts it at 2 and the
    // former item 2 at 3, and both are reread.
    int neighbour = from;
    ReadMediaProperties(context, neighbour);
    int moved = to;
    ReadMediaProperties(context, moved);
    // A file may have changed since its cells were last read; keep totals and light honest.
    RefreshListTotals(context);
    if (context.view)
        context.view->selectPosition(to);
    FocusList(context);
}

} // namespace

void MoveItemUp(ListContext &context, int index)
{
    if (index < 1 || index > context.list->count())
        return;
    // The first item has nowhere to go; returning here opens no ListChange.
    if (index == 1) {
        FocusList(context);
        return;
    }
    MoveAndReread(context, index, index - 1);
}

void MoveItemDown(ListContext &context, int index)
{
    if (index < 1 || index > context.list->count())
        return;
    if (index == context.list->count()) {
        FocusList(context);
        return;
    }
    MoveAndReread(context, index, index + 1);
}

void MoveItemTo(ListContext &context, int from, int to)
{
    const int count = context.list->count();
    if (from < 1 || from > count || to < 1 || to > count)
        return;
    if (from == to) {
        FocusList(context);
        return;
    }
    MoveAndReread(context, from, to);
}
