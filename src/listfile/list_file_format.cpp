#include "list_file_format.h"

#include "item_line.h"
#include "text_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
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

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

// The next piece of the device: no larger than what is left of it, where that is known, so a
// small list costs no buffer of a piece's full size.
QByteArray ReadChunk(QIODevice &device)
{
    if (!device.isSequential() && device.atEnd())
        return QByteArray();
    const qint64 left = device.bytesAvailable();
    return device.read(left > 0 ? std::min(kChunkBytes, left) : kChunkBytes);
}

// The lines of a list file, read a piece at a time: a line ends at CR LF or at a lone CR (a
// lone LF is part of the line).
class LineStream
{
public:
    enum class Result { Line, End, TooLong };

    explicit LineStream(QIODevice &device) : device_(device) {}

    Result next(QByteArray &line)
    {
        for (;;) {
            const qsizetype cr = buffer_.indexOf('\r', pos_);
            // The byte after a CR decides whether an LF belongs to this line end.
            if (cr >= 0 && (cr + 1 < buffer_.size() || ended_ || !fill())) {
                if (cr - pos_ > kLongestListFileLine)
                    return Result::TooLong;
                line = buffer_.mid(pos_, cr - pos_);
                pos_ = cr + 1;
                if (pos_ < buffer_.size() && buffer_.at(pos_) == '\n')
                    ++pos_;
                return Result::Line;
            }
            if (cr >= 0)
                continue; // more was read: look again
            if (buffer_.size() - pos_ > kLongestListFileLine)
                return Result::TooLong;
            if (!fill()) {
                if (pos_ >= buffer_.size())
                    return Result::End;
                line = buffer_.mid(pos_);
                pos_ = buffer_.size();
                return Result::Line;
            }
        }
    }

private:
    bool fill()
    {
        if (ended_)
            return false;
        const QByteArray more = ReadChunk(device_);
        if (more.isEmpty()) {
            ended_ = true;
            return false;
        }
        buffer_ = buffer_.mid(pos_) + more;
        pos_ = 0;
        return true;
    }

    QIODevice &device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool ended_ = false;
};

// A line of a UTF-8 file: a byte order mark at its start is a character of the item's name (only
// the file's own, skipped before the first line, is a mark), kept so that the name comes back
// as it was written.
QString DecodeUtf8Line(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Skips a UTF-8 byte order mark at the device's position.
void SkipMark(QIODevice &device, qint64 start)
{
    device.seek(start);
    if (device.peek(3) == QByteArrayView(kUtf8Bom))
        device.seek(start + 3);
}

} // namespace

bool ParseListFileDevice(QIODevice &device, ListFileContents *contents, QString *reason)
{
    *contents = ListFileContents();
    const qint64 start = device.pos();
    // The whole file is UTF-8, or else Windows-1252: a file made on Windows. Decided over the
    // whole file first, a piece at a time, so one line never decodes differently from another.
    SkipMark(device, start);
    QStringDecoder probe(QStringDecoder::Utf8);
    QString decoded; // decode() only converts when its result is taken
    for (QByteArray chunk = ReadChunk(device); !chunk.isEmpty() && !probe.hasError(); chunk = ReadChunk(device))
        decoded = probe.decode(chunk);
    // A sequence cut off at the end is no UTF-8 either: a plain byte after it shows that.
    decoded = probe.decode(QByteArray("\n"));
    const bool utf8 = !probe.hasError();
    SkipMark(device, start);

    LineStream lines(device);
    qsizetype cellCount = ItemCellCount(QString());
    int lineNumber = 0;
    QByteArray bytes;
    for (;;) {
        const LineStream::Result result = lines.next(bytes);
        if (result == LineStream::Result::End)
            break;
        ++lineNumber;
        if (result == LineStream::Result::TooLong) {
            *contents = ListFileContents();
            if (reason)
                *reason = QCoreApplication::translate("ListFileFormat", "line %1 is longer than an item's line can be (%2 KB)")
                              .arg(lineNumber)
                              .arg(kLongestListFileLine / 1024);
            return false;
        }
        const QString line = utf8 ? DecodeUtf8Line(bytes) : DecodeWindows1252(bytes);
        if (lineNumber == 1) {
            if (line != QLatin1String(kListFileHeader))
                return false;
        } else if (lineNumber == 2) {
            QString type = line;
            type.remove(u'<');
            type.remove(u'>');
            contents->listType = type;
            contents->hasListType = true;
            cellCount = ItemCellCount(type);
        } else if (!line.isEmpty()) {
            contents->items.push_back(SplitItemLine(line, cellCount));
        }
    }
    return lineNumber >= 1;
}

bool ParseListFileBytes(const QByteArray &bytes, ListFileContents *contents)
{
    QByteArray copy = bytes; // shared, not copied: QBuffer needs a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ParseListFileDevice(buffer, contents);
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
        return QCoreApplication::translate("ListFileFormat", "its lines end with LF only; a list file's lines end with CR LF");
    return QCoreApplication::translate("ListFileFormat", "its first line is not \"%1\"").arg(QLatin1String(kListFileHeader));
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
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it does not exist"));
    // Only a regular file: opening a named pipe would wait for a writer and hang the window.
    if (info.isDir())
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it is a folder"));
    if (!info.isFile())
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it is not a regular file"));
    // Beyond what any list holds (a video chosen by mistake, or a file made to exhaust memory).
    if (info.size() > kLargestListFile)
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it is larger (%1 MB) than a list file can be (%2 MB: %3 items of %4 KB)")
                                  .arg(info.size() / (1024 * 1024))
                                  .arg(kLargestListFile / (1024 * 1024))
                                  .arg(QStringLiteral("32,767"))
                                  .arg(kLargestListFile / 32768 / 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it cannot be opened (%1)").arg(file.errorString()));
    // Refuse a wrongly chosen big file (a video, say) without loading it.
    const QByteArray head = file.peek(32);
    if (head.isEmpty())
        return Refuse(reason, file.size() == 0 ? QCoreApplication::translate("ListFileFormat", "it is empty")
                                               : QCoreApplication::translate("ListFileFormat", "it cannot be read (%1)").arg(file.errorString()));
    if (!StartsWithHeader(head))
        return Refuse(reason, HeaderProblem(head));
    QString problem;
    const bool parsed = ParseListFileDevice(file, contents, &problem);
    if (file.error() != QFileDevice::NoError) {
        *contents = ListFileContents();
        return Refuse(reason, QCoreApplication::translate("ListFileFormat", "it cannot be read (%1)").arg(file.errorString()));
    }
    if (!parsed)
        return Refuse(reason, problem.isEmpty() ? HeaderProblem(head) : problem);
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
