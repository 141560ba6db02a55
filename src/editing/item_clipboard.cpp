/*
 * Passes list items through the clipboard as text. An item leaves as one prefixed entry; the whole
 * list leaves as quoted lines that carry no prefix, so pasting takes entries but not a copied
 * list. Pasting keeps only the path from the entry and reads the other properties from the file
 * again. Positions count from 1.
 */
#include "item_clipboard.h"

#include "list_change.h"

#include "clipboard_text.h"
#include "item_line.h"
#include "list_context.h"
#include "list_functions.h"
#include "list_totals.h"
#include "list_view_access.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "message_boxes.h"

#include <QCoreApplication>
#include <QFile>
#include <climits>

namespace {

const QString kEntryPrefix = QStringLiteral("SWL:");

} // namespace

QString ItemClipboardEntry(const MediaList &list, int pos)
{
    return kEntryPrefix + list.item(pos).join(u'|');
}

QString ListClipboardText(const MediaList &list)
{
    QString text;
    for (int pos = 1; pos <= list.count(); ++pos) {
        text += u'"';
        text += list.item(pos).join(QStringLiteral("\",\""));
        text += QLatin1String("\"\r\n");
    }
    return text;
}

std::optional<QString> PathFromClipboardEntry(const QString &entry)
{
    // Text without the prefix is refused before it is split, so ordinary text on the clipboard is
    // never taken for a path.
    if (!entry.startsWith(kEntryPrefix))
        return std::nullopt;
    const QStringList fields = entry.sliced(kEntryPrefix.size()).split(u'|');
    // "SWL:a|b|c" gives three fields, one too few to hold a path, and yields nothing.
    if (fields.size() <= kItemPathField)
        return std::nullopt;
    // Normally the fourth field; a name or folder holding "|" spreads over several fields.
    const std::optional<ItemPathFields> found = FindItemPathFields(fields);
    // Where no run of fields fits, the plain fourth field is taken.
    const QString path = found ? JoinItemPathFields(fields, *found).at(kItemPathField) : fields.at(kItemPathField);
    // No file can have a longer name, and the entry may be anything another program put there.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return std::nullopt;
    return path;
}

void CopyItem(ListContext &context, int index, bool cut)
{
    if (index < 1 || index > context.list->count())
        return;
    ClipboardText &clipboard = *context.services.clipboard;
    clipboard.clear();
    // The entry is built from the list, so this has to come before a cut removes the item.
    clipboard.setText(ItemClipboardEntry(*context.list, index));
    if (cut) {
        ListChange change(context, QCoreApplication::translate("ListChange", "Cut Item"));
        RemoveItem(context, index);
    }
}

void PasteItem(ListContext &context)
{
    const std::optional<QString> path = PathFromClipboardEntry(context.services.clipboard->text());
    if (!path) {
        context.services.messages->ask(QCoreApplication::translate("ItemClipboard", "Invalid Clipboard Entry."), MessageIcon::Exclamation);
        return;
    }
    // Opened only once the path is known to be good, so a refused entry leaves the list unchanged.
    ListChange change(context, QCoreApplication::translate("ListChange", "Paste Item"));
    MediaList &list = *context.list;
    int pos = list.appendItem();
    list.setCell(pos, MediaList::kFilepathColumn, *path);
    ReadMediaProperties(context, pos);
    if (context.view)
        context.view->selectPosition(pos);
    RefreshListTotals(context);
}

void CopyList(ListContext &context)
{
    if (context.list->count() == 0)
        return;
    ClipboardText &clipboard = *context.services.clipboard;
    clipboard.clear();
    clipboard.setText(ListClipboardText(*context.list));
}
