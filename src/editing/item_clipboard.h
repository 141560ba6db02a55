#pragma once
#include <QString>
#include <optional>

class MediaList;
struct ListContext;

// "SWL:" followed by the item's cells joined by "|".
QString ItemClipboardEntry(const MediaList &list, int pos);
// Every item as one line of quoted, comma-separated cells, each line ending in CR LF.
QString ListClipboardText(const MediaList &list);
// The media file path an item entry names; nothing when the text is no entry of four or more
// fields. Normally the fourth field; when the file name or its folders hold a "|", the path is
// the run of fields that ends in the entry's file name.
std::optional<QString> PathFromClipboardEntry(const QString &entry);

// Puts the item on the clipboard; with cut, removes it afterwards.
void CopyItem(ListContext &context, int index, bool cut);
// Appends the item named by the clipboard's entry, read anew from its file, and selects it.
void PasteItem(ListContext &context);
// Puts the whole list on the clipboard as text; an empty list leaves the clipboard alone.
void CopyList(ListContext &context);
