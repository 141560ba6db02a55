#include "item_clipboard.h"

#include "clipboard_text.h"
#include "list_context.h"
#include "list_functions.h"
#include "list_totals.h"
#include "list_view_access.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "message_boxes.h"

namespace {

const QString kEntryPrefix = QStringLiteral("SWL:");

bool EndsWithFileName(const QString &path, const QString &name)
{
    return path.size() > name.size() && path.endsWith(name) && path.at(path.size() - name.size() - 1) == u'/';
}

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
    if (!entry.startsWith(kEntryPrefix))
        return std::nullopt;
    const QStringList fields = entry.mid(kEntryPrefix.size()).split(u'|');
    if (fields.size() < 4)
        return std::nullopt;
    // Fields: file name, size, date, full path ending in that name, then the type's cells.
    // Size and date never hold a "|"; a name or a folder that does spreads over several
    // fields, so try each split of the name and take the first absolute path ending in it.
    for (qsizetype nameFields = 1; nameFields + 3 <= fields.size(); ++nameFields) {
        if (!fields.at(nameFields).endsWith(QLatin1String(" KB")))
            continue;
        const QString name = fields.mid(0, nameFields).join(u'|');
        const qsizetype first = nameFields + 2;
        if (!fields.at(first).startsWith(u'/'))
            continue;
        QString path;
        for (qsizetype i = first; i < fields.size(); ++i) {
            if (i > first)
                path += u'|';
            path += fields.at(i);
            if (i - first + 1 >= nameFields && EndsWithFileName(path, name))
                return path;
        }
    }
    return fields.at(MediaList::kFilepathColumn);
}

void CopyItem(ListContext &context, int index, bool cut)
{
    if (index < 1 || index > context.list->count())
        return;
    ClipboardText &clipboard = *context.services.clipboard;
    clipboard.clear();
    clipboard.setText(ItemClipboardEntry(*context.list, index));
    if (cut)
        RemoveItem(context, index);
}

void PasteItem(ListContext &context)
{
    const std::optional<QString> path = PathFromClipboardEntry(context.services.clipboard->text());
    if (!path) {
        context.services.messages->ask(QStringLiteral("Invalid Clipboard Entry."), MessageIcon::Exclamation);
        return;
    }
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
