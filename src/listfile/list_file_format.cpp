#include "list_file_format.h"

#include "item_line.h"
#include "text_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringView>
#include <algorithm>

namespace {

constexpr QChar kCellSeparator = u'|';
// What a "|" inside a cell is written as: it looks alike but does not split the line.
constexpr QChar kSeparatorStandIn = u'\u00A6';
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool IsCellBreaker(QChar c)
{
    return c == kCellSeparator || IsLineBreak(c);
}

// A tag cell: "|" becomes its look-alike and a line break a space.
QString Cleaned(const QString &cell, bool keepSeparator)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        if (c == kCellSeparator && !keepSeparator)
            out += kSeparatorStandIn;
        else if (IsLineBreak(c))
            out += u' ';
        else
            out += c;
    }
    return out;
}

// The cells as the item line holds them. The path is kept exactly; so is a file name holding
// "|" when the reader can join it back from the path it ends. Nothing when the path holds "|"
// in a way the reader could not join back (a name that is not the path's last part).
std::optional<QStringList> CellsAsWritten(const QStringList &cells, qsizetype cellCount)
{
    QStringList written = cells;
    for (qsizetype i = 0; i < written.size(); ++i) {
        QString &cell = written[i];
        if (i == kItemPathField) {
            if (std::any_of(cell.cbegin(), cell.cend(), IsLineBreak))
                cell = Cleaned(cell, true);
        } else if (std::any_of(cell.cbegin(), cell.cend(), IsCellBreaker)) {
            cell = Cleaned(cell, i == 0);
        }
    }
    const auto hasSeparator = [](const QString &cell) { return cell.contains(kCellSeparator); };
    const bool pathSplits = written.size() > kItemPathField && hasSeparator(written.at(kItemPathField));
    if (!pathSplits && (written.isEmpty() || !hasSeparator(written.constFirst())))
        return written;
    if (written.size() == cellCount && ItemLineReadsBack(written))
        return written;
    written[0] = Cleaned(written.at(0), false);
    if (!pathSplits || (written.size() == cellCount && ItemLineReadsBack(written)))
        return written;
    return std::nullopt;
}

// The header is plain ASCII in every code page, so the first bytes tell a list file from
// anything else before the whole file is read.
bool StartsWithHeader(const QByteArray &head)
{
    QByteArrayView bytes(head);
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(3);
    const QByteArrayView header(kListFileHeader);
    if (!bytes.startsWith(header))
        return false;
    return bytes.size() == header.size() || bytes.at(header.size()) == '\r';
}

} // namespace

bool ParseListFileBytes(const QByteArray &bytes, ListFileContents *contents)
{
    *contents = ListFileContents();
    // The mark goes before decoding: a file that then falls back to Windows-1252 would
    // otherwise start with three odd characters and fail the header check.
    const QString text = DecodeText(bytes.startsWith(kUtf8Bom) ? bytes.sliced(3) : bytes);
    const QStringView all(text);
    if (all.isEmpty())
        return false;

    contents->items.reserve(static_cast<size_t>(all.count(u'\r')));
    qsizetype cellCount = ItemCellCount(QString());
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf(u'\r', pos);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(pos, end - pos);
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != QLatin1String(kListFileHeader))
                return false;
        } else if (lineNumber == 2) {
            QString type = line.toString();
            type.remove(u'<');
            type.remove(u'>');
            contents->listType = type;
            contents->hasListType = true;
            cellCount = ItemCellCount(type);
        } else if (!line.isEmpty()) {
            contents->items.push_back(SplitItemLine(line, cellCount));
        }
        pos = end;
        if (pos < all.size()) {
            ++pos;   // the CR
            if (pos < all.size() && all.at(pos) == u'\n')
                ++pos;
        }
    }
    return lineNumber >= 1;
}

namespace {

// Why the start of a file is not a list file's first line.
QString HeaderProblem(const QByteArray &head)
{
    QByteArrayView bytes(head);
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(3);
    const QByteArrayView header(kListFileHeader);
    if (bytes.startsWith(header) && bytes.size() > header.size() && bytes.at(header.size()) == '\n')
        return QStringLiteral("its lines end with LF only; a list file's lines end with CR LF");
    return QStringLiteral("its first line is not \"%1\"").arg(QLatin1String(kListFileHeader));
}

bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool ReadListFileContents(const QString &path, ListFileContents *contents, QString *reason)
{
    *contents = ListFileContents();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Refuse(reason, QStringLiteral("it does not exist"));
    // Only a regular file: opening a named pipe would wait for a writer and hang the window.
    if (info.isDir())
        return Refuse(reason, QStringLiteral("it is a folder"));
    if (!info.isFile())
        return Refuse(reason, QStringLiteral("it is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(reason, QStringLiteral("it cannot be opened (%1)").arg(file.errorString()));
    // Refuse a wrongly chosen big file (a video, say) without loading it.
    const QByteArray head = file.peek(32);
    if (head.isEmpty())
        return Refuse(reason, file.size() == 0 ? QStringLiteral("it is empty")
                                               : QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    if (!StartsWithHeader(head))
        return Refuse(reason, HeaderProblem(head));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Refuse(reason, QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    if (!ParseListFileBytes(bytes, contents))
        return Refuse(reason, HeaderProblem(bytes.left(32)));
    return true;
}

std::optional<QString> ListFileRefusal(const QString &listType, const std::vector<QStringList> &items)
{
    const qsizetype cellCount = ItemCellCount(listType);
    for (size_t i = 0; i < items.size(); ++i) {
        const QStringList &cells = items[i];
        if (cells.size() <= kItemPathField)
            continue;
        QString path = cells.at(kItemPathField);
        const bool breaks = std::any_of(path.cbegin(), path.cend(), IsLineBreak);
        if (!breaks && !path.contains(kCellSeparator))
            continue; // a "|" in the name alone falls back to its look-alike
        if (!breaks && CellsAsWritten(cells, cellCount))
            continue;
        path.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
        return QCoreApplication::translate("ListFileFormat", "The file path of item %1, \"%2\", %3, which a list file cannot keep.")
            .arg(i + 1)
            .arg(path, breaks ? QCoreApplication::translate("ListFileFormat", "holds a line break")
                              : QCoreApplication::translate("ListFileFormat", "holds a \"|\" outside its file name"));
    }
    return std::nullopt;
}

QByteArray FormatListFile(const QString &listType, const std::vector<QStringList> &items)
{
    // Sized once and encoded straight into the byte buffer: a 32,767-item list is several
    // megabytes, and an intermediate UTF-16 copy would double the memory touched.
    qsizetype length = 32 + listType.size();
    for (const QStringList &cells : items) {
        length += cells.size() + 1;
        for (const QString &cell : cells)
            length += cell.size();
    }
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes(encoder.requiredSpace(length), Qt::Uninitialized);
    char *out = bytes.data();
    const auto put = [&](QStringView text) { out = encoder.appendToBuffer(out, text); };

    put(QLatin1String(kListFileHeader) + QLatin1String("\r\n<") + listType + QLatin1String(">\r\n"));
    const qsizetype cellCount = ItemCellCount(listType);
    for (const QStringList &cells : items) {
        const bool plain = std::none_of(cells.cbegin(), cells.cend(), [](const QString &cell) {
            return std::any_of(cell.cbegin(), cell.cend(), IsCellBreaker);
        });
        std::optional<QStringList> written;
        if (!plain) {
            written = CellsAsWritten(cells, cellCount);
            if (!written) { // refused before a save; written as it will read back
                written = cells;
                for (QString &cell : *written)
                    cell = Cleaned(cell, false);
            }
        }
        const QStringList &line = plain ? cells : *written;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0)
                *out++ = '|';
            put(line.at(i));
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}
