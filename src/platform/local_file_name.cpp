/*
 * Carries file names between raw bytes and QString without losing bytes that are not UTF-8, and
 * offers file checks built on that. FileNameFromLocal() escapes such bytes as lone surrogates, and
 * LocalFileName() turns them back before each system call. The path functions at the end work on
 * the text alone, so escapes pass through them untouched.
 */
#include "local_file_name.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stray byte is added to this: 0xE9 becomes U+DCE9, and subtracting the base gives 0xE9 back.
// ASCII bytes are valid by themselves, so escapes start at U+DC80.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[at], or 0.
int SequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    // The range allowed for the second byte; some lead bytes narrow it below.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms, so they are left out, as are bare
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // 0xF0 needs at least 0x90 to reach U+10000, and 0xF4 at most 0x8F to stay within
        // U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid, and this check keeps the reads below
    // in bounds.
    if (at + length > bytes.size())
        return 0;
    const unsigned second = byte(at + 1);
    if (second < low || second > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

QString FileNameFromLocal(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = SequenceLength(bytes, at);
        if (length == 0) {
            name += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes.at(at))));
            // Only one byte is skipped, so valid text right after a bad byte is still decoded.
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QByteArray LocalFileName(const QString &name)
{
    if (!HasRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    // The first character not yet written out; the text between escapes is converted in whole
    // runs.
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A low surrogate after a high one belongs to a real character: U+10080 is stored as D800
        // DC80 and must not be taken for byte 0x80. HasRawBytes() makes the same test, and the two
        // must agree.
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF
            && !(i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode()));
        if (!escaped)
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        bytes += char(c - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(name).sliced(start).toUtf8();
    return bytes;
}

bool HasRawBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && !(i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode())))
            return true;
    }
    return false;
}

bool LocalPathExists(const QString &path)
{
    struct stat status = {};
    // lstat looks at a link itself, not its target, so a dangling link counts.
    return !path.isEmpty() && ::lstat(LocalFileName(path).constData(), &status) == 0;
}

bool SameLocalFile(const QString &a, const QString &b)
{
    struct stat first = {};
    struct stat second = {};
    // An inode number is unique only within its device, so both are compared. Hard links to one
    // file match as well; a path that cannot be looked up matches nothing.
    return ::stat(LocalFileName(a).constData(), &first) == 0 && ::stat(LocalFileName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int IndexOfSameLocalFile(const QStringList &paths, const QString &target)
{
    struct stat wanted = {};
    if (::stat(LocalFileName(target).constData(), &wanted) != 0)
        return -1;
    for (int i = 0; i < int(paths.size()); ++i) {
        struct stat status = {};
        // Entries that are empty or cannot be looked up are passed over.
        if (!paths.at(i).isEmpty() && ::stat(LocalFileName(paths.at(i)).constData(), &status) == 0
            && status.st_dev == wanted.st_dev && status.st_ino == wanted.st_ino)
            return i;
    }
    return -1;
}

qint64 LocalFileSize(const QString &path)
{
    struct stat status = {};
    return ::stat(LocalFileName(path).constData(), &status) == 0 ? qint64(status.st_size) : -1;
}

bool LocalFileWritable(const QString &path)
{
    // A file that does not exist gives false, so this does not tell whether one could be created.
    return ::access(LocalFileName(path).constData(), W_OK) == 0;
}

QString AbsoluteLocalPath(const QString &path)
{
    // cleanPath resolves ".." as text, without following links: "/a/link/../b" becomes "/a/b". An
    // empty path gives the current folder.
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
}

QString LocalFolderOf(const QString &path)
{
    const QString absolute = AbsoluteLocalPath(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    // "/music/a.wma" gives "/music"; for "/a.wma" the only slash is at 0, and the root is returned
    // rather than an empty text.
    return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

QString LocalNameOf(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the whole text is kept; a path ending in a slash
    // gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
