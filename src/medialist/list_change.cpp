/*
 * Compares snapshots taken at both ends of the outermost change and records the pair only if they
 * differ.
 */
#include "list_change.h"

#include "list_context.h"

ListChange::ListChange(ListContext &context, const QString &text) : context_(context), text_(text)
{
    outermost_ = context_.history && context_.changeDepth == 0;
    // Counted even without a history, to balance the destructor's decrement.
    ++context_.changeDepth;
    if (outermost_)
        before_ = context_.list->snapshot();
}

ListChange::~ListChange()
{
    --context_.changeDepth;
    if (!outermost_ || !context_.history)
        return;
    MediaList::Snapshot after = context_.list->snapshot();
    if (!(after == before_))
        context_.history->record(text_, std::move(before_), std::move(after));
}
