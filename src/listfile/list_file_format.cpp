#include "list_file_format.h"

#include "text_codec.h"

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

bool IsCellBreaker(QChar c)
{
    return c == kCellSeparator || c == u'\r' || c == u'\n';
}

void AppendCleaned(QString &out, const QString &cell)
{
    for (const QChar c : cell) {
        if (c == kCellSeparator)
            out += kSeparatorStandIn;
        else if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
}

QStringList SplitFields(QStringView line, qsizetype expectedFields)
{
    QStringList fields;
    fields.reserve(expectedFields);
    qsizetype start = 0;
    for (;;) {
        const qsizetype bar = line.indexOf(kCellSeparator, start);
        if (bar < 0) {
            fields.append(line.sliced(start).toString());
            return fields;
        }
        fields.append(line.sliced(start, bar - start).toString());
        start = bar + 1;
    }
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
    qsizetype expectedFields = 1;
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
        } else if (!line.isEmpty()) {
            contents->items.push_back(SplitFields(line, expectedFields));
            expectedFields = contents->items.back().size();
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

bool ReadListFileContents(const QString &path, ListFileContents *contents)
{
    *contents = ListFileContents();
    // Only a regular file: opening a named pipe would wait for a writer and hang the window.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Refuse a wrongly chosen big file (a video, say) without loading it.
    if (!StartsWithHeader(file.peek(32)))
        return false;
    return ParseListFileBytes(file.readAll(), contents);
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
    QString cleaned;
    for (const QStringList &cells : items) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                *out++ = '|';
            const QString &cell = cells.at(i);
            if (std::none_of(cell.cbegin(), cell.cend(), IsCellBreaker)) {
                put(cell);
            } else {
                cleaned.clear();
                AppendCleaned(cleaned, cell);
                put(cleaned);
            }
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}
