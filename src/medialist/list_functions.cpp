/*
 * Wraps edits of the list in a ListChange, so that each becomes one undo step, and brings the
 * totals up to date afterwards.
 */
#include "list_functions.h"

#include "list_change.h"

#include "adding_progress.h"
#include "file_adding.h"
#include "list_context.h"
#include "list_totals.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QCoreApplication>

void RemoveItem(ListContext &context, int pos)
{
    ListChange change(context, QCoreApplication::translate("ListChange", "Remove Item"));
    context.list->removeItem(pos);
    RefreshListTotals(context);
}

void EndAdding(ListContext &context)
{
    StopAdding(context);
}

void ClearList(ListContext &context, bool askFirst)
{
    bool clear = true;
    if (askFirst) {
        clear = context.services.messages->ask(QCoreApplication::translate("ListFunctions", "Are you sure you would like to clear your list?"),
                                               MessageIcon::Question, MessageButtons::YesNo)
                == MessageAnswer::Yes;
    }
    if (clear) {
        // Files still being added would fill the cleared list again.
        StopAdding(context);
        // Opened only after the run has stopped: the run records its own "Add Files" step only
        // while changeDepth is 0, so adding and clearing can be undone separately.
        ListChange change(context, QCoreApplication::translate("ListChange", "Clear List"));
        context.list->clearItems();
    }
    RefreshListTotals(context);
}
