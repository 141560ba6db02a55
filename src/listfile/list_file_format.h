#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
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

// Reads a list file; false when it cannot be read or lacks the "SWL List v1.0" header.
bool ReadListFileContents(const QString &path, ListFileContents *contents);
// The same rules over bytes already in memory: a line ends at CR LF or at a lone CR (a lone LF
// is part of the line), blank item lines are skipped, fields are split at every "|". A text
// without any line, or whose first line is not exactly the header, is refused.
bool ParseListFileBytes(const QByteArray &bytes, ListFileContents *contents);
// The bytes of a list file holding these items (UTF-8, CR LF line ends). A "|" inside a cell
// is written as "¦" and a line break as a space, so that every item reads back as one line
// with one field per cell.
QByteArray FormatListFile(const QString &listType, const std::vector<QStringList> &items);
