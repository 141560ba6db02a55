#pragma once
#include "list_type.h"
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;
struct ListContext;

// The file types each list type offers: the open dialog's filter ("Description|patterns|...")
// and the folder patterns ("*.wma;*.mp3;*.wav"). Empty for a list type of any other text.
QString AddFilesDialogFilter(ListType listType);
QString AddFilesFolderPatterns(ListType listType);
// The description of the filter entry that offers every file type of the list type.
QString AddFilesAllSupportedFilter(ListType listType);
// The names (no folder) of the folder's files matching one of the ";"-separated patterns,
// letter case ignored, sorted by name without regard to case; no hidden files, no subfolders.
QStringList ListMatchingFiles(const QString &folder, const QString &patterns);

// Appends an item for path at the end of the list and fills it from the file.
void AppendItemFromPath(ListContext &context, const QString &path);
// "Add File(s)": the open dialog, then each chosen file; nothing happens when it is cancelled.
void AddFilesFromDialog(ListContext &context);
// "Add Directory": a chosen folder's files of the list type.
void AddFilesFromDirectory(ListContext &context);
// Files (or anything else) dropped on the list, in the drop's order.
void AddDroppedFiles(ListContext &context, const QStringList &paths);
// The list type media files fit: WMA when every one is a .wma, .mp3 or .wav file, else WMV.
ListType ListTypeForFiles(const QStringList &paths);
// The list type whose files a path's extension names (.mp3: WMA, .mpg: WMV); nothing for
// any other name.
std::optional<ListType> MediaFileListType(const QString &path);
// The local paths a drop carries (a file manager's URI list), in the drop's order.
QStringList DroppedPaths(const QMimeData *data);
