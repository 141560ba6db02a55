#include "container_extent.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstdint>
#include <sys/stat.h>

namespace {

// An EBML variable-length number at data (its length marked by its first byte's leading zeros);
// false when there is none. unknown: all its value bits set (a size not given).
bool ReadVint(const uint8_t *data, qint64 available, bool keepMarker, uint64_t &value, int &length, bool &unknown)
{
    if (available < 1 || data[0] == 0)
        return false;
    length = 1;
    while (!(data[0] & (0x80 >> (length - 1))))
        ++length;
    if (length > 8 || available < length)
        return false;
    value = keepMarker ? data[0] : data[0] & (0xFF >> length);
    bool allOnes = (data[0] & (0xFF >> length)) == (0xFF >> length);
    for (int i = 1; i < length; ++i) {
        value = (value << 8) | data[i];
        allOnes = allOnes && data[i] == 0xFF;
    }
    unknown = !keepMarker && allOnes;
    return true;
}

QString MatroskaTruncation(QFile &file, qint64 fileSize)
{
    // The EBML header, then the Segment, whose size covers the rest of the file.
    const QByteArray head = file.read(4096);
    const auto *data = reinterpret_cast<const uint8_t *>(head.constData());
    const qint64 available = head.size();
    uint64_t id = 0;
    uint64_t size = 0;
    int length = 0;
    bool unknown = false;
    qint64 at = 0;
    if (!ReadVint(data, available, true, id, length, unknown) || id != 0x1A45DFA3)
        return {};
    at += length;
    if (!ReadVint(data + at, available - at, false, size, length, unknown) || unknown)
        return {};
    at += length + qint64(size);
    if (at >= available || !ReadVint(data + at, available - at, true, id, length, unknown) || id != 0x18538067)
        return {};
    at += length;
    if (!ReadVint(data + at, available - at, false, size, length, unknown) || unknown)
        return {};
    at += length;
    const qint64 end = at + qint64(size);
    if (size > uint64_t(INT64_MAX / 2) || end <= fileSize)
        return {};
    return QCoreApplication::translate("ContainerExtent", "it ends %1 bytes before its Matroska segment does").arg(end - fileSize);
}

QString Mp4Truncation(QFile &file, qint64 fileSize)
{
    // The top-level boxes, one after the other to the file's end.
    qint64 at = 0;
    for (int boxes = 0; at < fileSize && boxes < 100000; ++boxes) {
        if (!file.seek(at))
            return {};
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            return {};
        const auto *data = reinterpret_cast<const uint8_t *>(header.constData());
        if (boxes == 0 && header.mid(4, 4) != "ftyp")
            return {};
        uint64_t size = qFromBigEndian<quint32>(data);
        if (size == 1) {
            if (header.size() < 16)
                return {};
            size = qFromBigEndian<quint64>(data + 8);
        } else if (size == 0) {
            return {}; // to the end of the file, whatever it is
        }
        if (size < 8 || size > uint64_t(INT64_MAX / 2))
            return {};
        if (at + qint64(size) > fileSize)
            return QCoreApplication::translate("ContainerExtent", "it ends %1 bytes before its '%2' box does")
                .arg(at + qint64(size) - fileSize)
                .arg(QString::fromLatin1(header.mid(4, 4)));
        at += qint64(size);
    }
    return {};
}

} // namespace

QString TruncationOf(const QString &path)
{
    // Only a plain file: opening a pipe would wait for a writer.
    struct stat own = {};
    if (::stat(QFile::encodeName(path).constData(), &own) != 0 || !S_ISREG(own.st_mode))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 fileSize = file.size();
    if (fileSize < 16)
        return {};
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("\x1A\x45\xDF\xA3"))
        return MatroskaTruncation(file, fileSize);
    if (magic.mid(4, 4) == "ftyp")
        return Mp4Truncation(file, fileSize);
    return {};
}
