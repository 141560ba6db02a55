#pragma once
#include <QByteArray>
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

// Reads a list file; false when it cannot be read or lacks the "SWL List v1.0" header, and then
// why, in words for a message ("it is empty"), when reason is given.
bool ReadListFileContents(const QString &path, ListFileContents *contents, QString *reason = nullptr);
// The same rules over bytes already in memory: a line ends at CR LF or at a lone CR (a lone LF
// is part of the line), blank item lines are skipped, fields are split at every "|" (a file
// name and path holding "|" are joined back, see SplitItemLine). A text without any line, or
// whose first line is not exactly the header, is refused.
bool ParseListFileBytes(const QByteArray &bytes, ListFileContents *contents);
// Why these items cannot be written so that they read back with the same file paths, naming
// the first such item (a path holding a line break); nothing when they can.
std::optional<QString> ListFileRefusal(const QString &listType, const std::vector<QStringList> &items);
// The bytes of a list file holding these items (UTF-8, CR LF line ends). The file path and the
// file name are written exactly; in every other cell a "|" is written as "¦" and a line
// break as a space, so that every item reads back as one line with one field per cell. Items
// that ListFileRefusal names are written with their line breaks as spaces.
QByteArray FormatListFile(const QString &listType, const std::vector<QStringList> &items);
