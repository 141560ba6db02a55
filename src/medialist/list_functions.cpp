#include "list_functions.h"

#include "adding_progress.h"
#include "list_context.h"
#include "list_totals.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QCoreApplication>

void RemoveItem(ListContext &context, int pos)
{
    context.list->removeItem(pos);
    RefreshListTotals(context);
}

void EndAdding(ListContext &context)
{
    context.addingCancelled = true;
    if (context.progress && context.progress->isProgressVisible())
        context.progress->hideProgress();
}

void ClearList(ListContext &context, bool askFirst)
{
    bool clear = true;
    if (askFirst) {
        clear = context.services.messages->ask(QCoreApplication::translate("ListFunctions", "Are you sure you would like to clear your list?"),
                                               MessageIcon::Question, MessageButtons::YesNo)
                == MessageAnswer::Yes;
    }
    if (clear)
        context.list->clearItems();
    RefreshListTotals(context);
}
