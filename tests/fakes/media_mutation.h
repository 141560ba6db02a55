#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <initializer_list>

// Damages media files made at test time the way real damage and broken tools do: one header
// field changed, data overwritten, the file cut short. The header fields are ASF's.
namespace MediaMutation {

inline const QByteArray kFilePropertiesGuid = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
inline const QByteArray kDataObjectGuid = QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C");
// Offsets inside the File Properties object.
constexpr int kPlayDurationOffset = 64;
constexpr int kPrerollOffset = 80;
constexpr int kMinPacketSizeOffset = 92;
constexpr int kMaxPacketSizeOffset = 96;
// The Data object's header before its first packet.
constexpr int kDataHeaderBytes = 50;

inline QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The header's play duration, in seconds after the preroll (what players show).
inline bool SetPlayDuration(const QString &from, const QString &to, double seconds)
{
    QByteArray bytes = Read(from);
    const qsizetype at = bytes.indexOf(kFilePropertiesGuid);
    if (at < 0)
        return false;
    const quint64 prerollMs = qFromLittleEndian<quint64>(bytes.constData() + at + kPrerollOffset);
    const quint64 duration = quint64(seconds * 1e7) + prerollMs * 10000;
    qToLittleEndian<quint64>(duration, bytes.data() + at + kPlayDurationOffset);
    return Write(to, bytes);
}

// Both packet size fields of the header.
inline bool SetPacketSize(const QString &from, const QString &to, quint32 size)
{
    QByteArray bytes = Read(from);
    const qsizetype at = bytes.indexOf(kFilePropertiesGuid);
    if (at < 0)
        return false;
    qToLittleEndian<quint32>(size, bytes.data() + at + kMinPacketSizeOffset);
    qToLittleEndian<quint32>(size, bytes.data() + at + kMaxPacketSizeOffset);
    return Write(to, bytes);
}

// Every byte after the Data object's header set to zero.
inline bool ZeroData(const QString &from, const QString &to)
{
    QByteArray bytes = Read(from);
    const qsizetype at = bytes.indexOf(kDataObjectGuid);
    if (at < 0)
        return false;
    for (qsizetype i = at + kDataHeaderBytes; i < bytes.size(); ++i)
        bytes[i] = 0;
    return Write(to, bytes);
}

// `length` bytes set to zero at each offset, in the file itself: frames of an MP3 file that
// players skip as damaged.
inline bool ZeroRuns(const QString &path, std::initializer_list<qint64> offsets, qsizetype length)
{
    QByteArray bytes = Read(path);
    for (const qint64 at : offsets) {
        if (at < 0 || at + length > bytes.size())
            return false;
        bytes.replace(at, length, QByteArray(length, '\0'));
    }
    return Write(path, bytes);
}

// The first `fraction` of the file.
inline bool CutShort(const QString &from, const QString &to, double fraction)
{
    const QByteArray bytes = Read(from);
    return !bytes.isEmpty() && Write(to, bytes.left(qsizetype(bytes.size() * fraction)));
}

} // namespace MediaMutation
