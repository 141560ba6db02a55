#pragma once
#include <QString>
#include "list_type.h"
#include "media_item.h"
#include <QStringList>
#include <optional>

class QDateTime;
struct ListContext;

// Fills the item at index (1..count; 0 means the last item, and index is set to it) from the
// file named in its "Filepath" cell: name, size, date, and the list type's properties read
// with MediaInfo. Never shows a message.
void ReadMediaProperties(ListContext &context, int &index);
// The same reading into an item (its path set; its other values are what was read before, kept
// where the new reading has none), before the item joins the list.
void ReadMediaPropertiesInto(ListType listType, MediaItem &item);
// A new item for the file at path, read for a list of listType.
MediaItem ReadMediaItem(ListType listType, const QString &path);
// The codec cell of an item whose file name is not valid UTF-8 (see FileNameIsUnreachable).
QString UnreadableFileNameText();
// The text after the last "/" of path, or the whole path when it has none.
QString FileNameFromPath(const QString &path);

// The cell texts the reader's values give, from the file system's and the library's raw values
// (through a MediaItem and CellText, as the list shows them).

// Bytes as whole kilobytes (halves away from zero) with digit groups and " KB"; at least "1 KB".
QString FileSizeCellText(qint64 bytes);
// Short date and the long time of the user's locale; the time is left out at exactly midnight.
QString DateModifiedCellText(const QDateTime &modified);
// A "Date Modified" cell read back in the user's locale, as the wall-clock time it shows (in
// UTC, so times compare as they read); invalid when it reads as no date.
QDateTime ReadDateModifiedCell(const QString &text);
// The extension after the last "." in capitals; nothing when the name has no ".".
std::optional<QString> AudioCodecCellText(const QString &fileName);
// Milliseconds as whole seconds with " seconds" (a length under a second as "1 seconds"), or
// "Unknown" for 0; nothing when the text is no number (the cell keeps its text).
std::optional<QString> DurationCellText(const QString &milliseconds);
// Bits per second as whole kilobits with " kbps", or "Unknown" for zero, empty or no number.
QString BitrateCellText(const QString &bitsPerSecond);
// The "Hertz" cell after the sampling-rate and channel texts: the rate (a rate of 0 keeps the
// former one, no number empties it), then " (Stereo)" or " (Mono)" when the channel text is a
// number.
QString HertzCellText(const QString &former, const QString &samplingRate, const QString &channels);
// Width "x" height in plain digits; a dimension that reads as no number counts as 0.
QString VideoSizeCellText(const QString &width, const QString &height);
// Reads a number from the library: its own plain digits first, then the user's locale.
bool ReadLibraryNumber(const QString &text, double *value);
