/*
 * Checks an ASF file's header against its data without decoding. Read loads the header and the
 * start of the first data packet into one buffer, takes the duration, packet sizes and stream
 * numbers from it, and then tests them from the cheapest contradiction to the first packet's own
 * header. The first contradiction found fills the damage text and ends the reading, so facts
 * gathered before it, such as the play time, stay set.
 */
#include "asf_file_facts.h"

#include <QCoreApplication>

#include "local_file_name.h"

#include "write_target.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QtEndian>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kHeaderGuid = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray kFilePropertiesGuid = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
const QByteArray kStreamPropertiesGuid = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
const QByteArray kDataGuid = QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C");

constexpr int kObjectHeaderBytes = 24; // GUID and size
constexpr int kDataHeaderBytes = 50;   // GUID, size, file id, packet count, reserved
// A header this large holds pictures and lyrics; anything larger is not a header.
constexpr qint64 kLargestHeader = 64 * 1024 * 1024;
constexpr quint32 kBroadcastFlag = 0x01;

// Reads a little-endian number, as ASF stores them. A position outside the buffer gives 0, so a
// header cut short yields zeros that the later checks have to cope with.
template<typename T>
T Field(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + qint64(sizeof(T)) > bytes.size())
        return 0;
    return qFromLittleEndian<T>(bytes.constData() + at);
}

QString Bytes(quint64 count)
{
    return QLocale::system().toString(qulonglong(count));
}

// The two-bit codes 0, 1, 2 and 3 stand for fields of 0, 1, 2 and 4 bytes.
int FieldBytes(int lengthType)
{
    return lengthType == 3 ? 4 : lengthType;
}

// The stream number of the first payload of the data packet at `at`, or -1 when the packet's
// header is not one.
int FirstPayloadStream(const QByteArray &bytes, qint64 at)
{
    // Example: the bytes 82 00 00 11 start with two bytes of error correction, so the flags are
    // the 11 at offset 3. They announce several payloads and a two-byte padding length, which puts
    // the stream number at 3 + 2 + 2 + 6 + 1 = 14.
    if (at >= bytes.size())
        return -1;
    qint64 position = at;
    quint8 flags = quint8(bytes.at(position));
    if (flags & 0x80) {
        // Error correction data: its length in the low bits, no opaque data, length type 0.
        if (flags & 0x70)
            return -1;
        position += 1 + (flags & 0x0F);
        if (position >= bytes.size())
            return -1;
        flags = quint8(bytes.at(position));
        if (flags & 0x80)
            return -1;
    }
    const bool multiple = flags & 0x01;
    position += 2; // length type flags, property flags
    // The packet length, sequence and padding length fields are optional, and only their total
    // size matters here.
    position += FieldBytes((flags >> 5) & 3) + FieldBytes((flags >> 1) & 3) + FieldBytes((flags >> 3) & 3);
    position += 4 + 2; // send time, duration
    // A packet with several payloads has one more byte, their count, before the first of them.
    if (multiple)
        ++position;
    if (position >= bytes.size())
        return -1;
    // The top bit marks a key frame and is not part of the stream number.
    return quint8(bytes.at(position)) & 0x7F;
}

} // namespace

AsfFileFacts AsfFileFacts::Read(const QString &path)
{
    AsfFileFacts facts;
    if (ReadSourceProblem(path)) // a pipe would block the opening
        return facts;
    QFile file;
    const int fd = ::open(LocalFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Once opened, the QFile closes the descriptor itself; if its open fails, the descriptor is
    // still ours to close.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return facts;
    }
    QByteArray bytes = file.read(256 * 1024);
    if (!bytes.startsWith(kHeaderGuid))
        return facts;
    facts.isAsf = true;
    const quint64 headerSize = Field<quint64>(bytes, 16);
    // 30 bytes are the header object's fixed part. The upper limit bounds the memory read below
    // and keeps the conversion to a signed size exact.
    if (headerSize < 30 || headerSize > quint64(kLargestHeader)) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "its header is damaged");
        return facts;
    }
    // The whole header, the data object's own header and the first packet's start.
    const qint64 wanted = qint64(headerSize) + kDataHeaderBytes + 64;
    // The stream number lies at most 37 bytes into a packet (16 of error correction, 2 of flags,
    // 12 of optional fields, 6 of times, 1 count), so 64 are enough.
    if (bytes.size() < wanted)
        bytes += file.read(wanted - bytes.size());

    // The object is found by searching for its GUID, and the offsets below count from the GUID's
    // first byte.
    const qint64 properties = bytes.indexOf(kFilePropertiesGuid);
    if (properties < 0 || properties >= qint64(headerSize)) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "its header has no file properties");
        return facts;
    }
    const quint64 playDuration = Field<quint64>(bytes, properties + 64); // 100 ns
    const quint64 prerollMs = Field<quint64>(bytes, properties + 80);
    const quint32 flags = Field<quint32>(bytes, properties + 88);
    const quint32 minPacket = Field<quint32>(bytes, properties + 92);
    const quint32 maxPacket = Field<quint32>(bytes, properties + 96);
    const bool broadcast = flags & kBroadcastFlag;
    // The stored duration includes the preroll, given in milliseconds: 1,230,000,000 units less
    // 3,000 ms leave 120 seconds. The comparison comes first because the unsigned subtraction
    // would wrap.
    if (!broadcast && playDuration > prerollMs * 10000)
        facts.playSeconds = double(playDuration - prerollMs * 10000) / 1e7;

    QSet<int> streams;
    for (qint64 at = bytes.indexOf(kStreamPropertiesGuid); at >= 0 && at < qint64(headerSize);
         at = bytes.indexOf(kStreamPropertiesGuid, at + 1))
        streams.insert(Field<quint16>(bytes, at + 72) & 0x7F);

    const qint64 data = qint64(headerSize);
    if (bytes.mid(data, 16) != kDataGuid) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "its data does not follow its header");
        return facts;
    }
    const quint64 dataSize = Field<quint64>(bytes, data + 16);
    const quint64 packets = Field<quint64>(bytes, data + 40);

    // This also catches the 0 that Field returns when the file ends before these fields.
    if (minPacket != maxPacket || minPacket == 0) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "its header gives packet sizes of %1 and %2 bytes").arg(Bytes(minPacket), Bytes(maxPacket));
        return facts;
    }
    // Testing packets first prevents a division by zero. A data size of 3,200,050 with 1,000
    // packets gives 3,200 bytes each, which must equal the header's figure. Broadcast files are
    // exempt, since their sizes and counts are not valid.
    if (!broadcast && packets > 0 && dataSize > quint64(kDataHeaderBytes)
        && (dataSize - kDataHeaderBytes) / packets != minPacket) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "its header gives packets of %1 bytes, its data packets of %2")
                           .arg(Bytes(minPacket), Bytes((dataSize - kDataHeaderBytes) / packets));
        return facts;
    }
    const quint64 size = quint64(file.size());
    // Only a file that is too short counts as damaged, as other objects, such as an index, may
    // follow the data.
    if (!broadcast && dataSize > 0 && size < quint64(data) + dataSize) {
        facts.damage = QCoreApplication::translate("AsfFileFacts", "it ends after %1 of its %2 bytes").arg(Bytes(size), Bytes(quint64(data) + dataSize));
        return facts;
    }
    if (packets > 0 || dataSize > quint64(kDataHeaderBytes)) {
        const int stream = FirstPayloadStream(bytes, data + kDataHeaderBytes);
        // Without any stream properties in the header there is nothing to compare with, so a
        // readable packet header suffices.
        if (stream < 0 || (!streams.isEmpty() && !streams.contains(stream)))
            facts.damage = QCoreApplication::translate("AsfFileFacts", "its first data packet cannot be read");
    }
    return facts;
}
