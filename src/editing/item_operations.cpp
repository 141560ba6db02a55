/*
 * Removes duplicated or missing files from the list. Both commands first fill a vector of keep
 * marks without touching the list, then KeepOnly applies them in one go, and the totals are
 * refreshed within the same ListChange. The number removed is reported even when it is zero.
 */
#include "item_operations.h"

#include "list_change.h"

#include "list_context.h"
#include "list_totals.h"
#include "list_view_access.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <vector>

namespace {

// Removes the items not marked to keep in one pass. Removing them one by one from the end
// gives the same list, but costs a shift of everything behind each removed item.
int KeepOnly(ListContext &context, const std::vector<char> &keep)
{
    MediaList &list = *context.list;
    int survivors = 0;
    int selectedAfter = 0;
    const int selectedBefore = context.view ? context.view->selectedPosition() : 0;
    for (int pos = 1; pos <= list.count(); ++pos) {
        if (!keep[static_cast<size_t>(pos - 1)])
            continue;
        ++survivors;
        if (pos == selectedBefore)
            selectedAfter = survivors;
    }
    // Counted before keepItems shortens the list.
    const int removed = list.count() - survivors;
    if (removed > 0) {
        list.keepItems(keep);
        if (context.view && selectedAfter > 0)
            context.view->selectPosition(selectedAfter);
    }
    return removed;
}

void ReportRemoved(ListContext &context, int removed)
{
    context.services.messages->ask(QCoreApplication::translate("ItemOperations", "Operation Complete!\nItems Removed: %1").arg(removed),
                                   MessageIcon::Information);
}

} // namespace

bool IsPresentFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void RemoveDuplicatedFiles(ListContext &context)
{
    MediaList &list = *context.list;
    const int count = list.count();
    std::vector<char> keep(static_cast<size_t>(count));
    QSet<QString> seen;
    seen.reserve(count);
    // From the end, so the last item of every group is the one seen first.
    for (int pos = count; pos >= 1; --pos) {
        // The set grows only for a path not met before. For A, B, A the marks become 0, 1, 1, so
        // the first A goes. Items with an empty path count as duplicates of each other.
        const qsizetype before = seen.size();
        seen.insert(list.filepath(pos));
        keep[static_cast<size_t>(pos - 1)] = seen.size() != before;
    }
    int removed = 0;
    {
        ListChange change(context, QCoreApplication::translate("ListChange", "Remove Duplicated Files"));
        removed = KeepOnly(context, keep);
        RefreshListTotals(context);
    }
    ReportRemoved(context, removed);
}

void RemoveDeadFiles(ListContext &context)
{
    MediaList &list = *context.list;
    const int count = list.count();
    // All files are looked up before the ListChange opens.
    std::vector<char> keep(static_cast<size_t>(count));
    for (int pos = 1; pos <= count; ++pos)
        keep[static_cast<size_t>(pos - 1)] = IsPresentFile(list.filepath(pos));
    int removed = 0;
    {
        ListChange change(context, QCoreApplication::translate("ListChange", "Remove Dead Files"));
        removed = KeepOnly(context, keep);
        RefreshListTotals(context);
    }
    ReportRemoved(context, removed);
}
