#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A list file's contents, independent of any window.
struct ListFileContents
{
    QString listType;                 // the second line without "<" and ">"
    std::vector<QStringList> items;   // one entry per item line, fields as read
    bool hasListType = false;         // false for a file that ends after its header line
};

// The first line of every list file.
inline constexpr char kListFileHeader[] = "SWL List v1.0";
// No list reaches these: 32,767 items of 4 KB, a line of 64 KB (every cell of an item at its
// longest). Larger files are refused before they are read, longer lines when they are met, so
// a file made to exhaust memory costs little.
inline constexpr qint64 kLargestListFile = qint64(32768) * 4096;
inline constexpr qint64 kLongestListFileLine = 64 * 1024;

// Reads a list file; false when it cannot be read or lacks the "SWL List v1.0" header, and then
// why, in words for a message ("it is empty"), when reason is given.
bool ReadListFileContents(const QString &path, ListFileContents *contents, QString *reason = nullptr);
// The same rules over bytes already in memory: a line ends at CR LF or at a lone CR (a lone LF
// is part of the line), blank item lines are skipped, fields are split at every "|" (a file
// name and path holding "|" are joined back, see SplitItemLine). A text without any line, or
// whose first line is not exactly the header, is refused.
bool ParseListFileBytes(const QByteArray &bytes, ListFileContents *contents);
// The same rules over a device, read from its position a piece at a time (the device must be
// able to seek back); a line longer than kLongestListFileLine is refused with a reason.
bool ParseListFileDevice(QIODevice &device, ListFileContents *contents, QString *reason = nullptr);
// Why these items cannot be written so that they read back with the same file paths, naming
// the first such item (a path holding a line break); nothing when they can.
std::optional<QString> ListFileRefusal(const QString &listType, const std::vector<QStringList> &items);
// The bytes of a list file holding these items (UTF-8, CR LF line ends). The file path and the
// file name are written exactly; in every other cell a "|" is written as "¦" and a line
// break as a space, so that every item reads back as one line with one field per cell. Items
// that ListFileRefusal names are written with their line breaks as spaces.
QByteArray FormatListFile(const QString &listType, const std::vector<QStringList> &items);
