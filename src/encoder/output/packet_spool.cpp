/*
 * Writes packets to a temporary file as raw records and reads them back in order. append() stores
 * a Description, then each side data item behind its own small header, then the packet's bytes;
 * replay() reads exactly that sequence, so the two must change together. The structs go out as
 * they lie in memory, which works because the same object reads them back. packets_, not the end
 * of the file, tells replay() when to stop.
 */
#include "packet_spool.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "ffmpeg_handles.h"

extern "C" {
#include <libavcodec/packet.h>
}

PacketSpool::PacketSpool(const QString &folder)
    : file_(QDir(folder).filePath(QStringLiteral(".splicewell-XXXXXX.spool")))
{
    if (!file_.open())
        fail();
}

void PacketSpool::fail() const
{
    throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("PacketSpool", "The join's temporary file \"%1\" cannot be written: %2")
                                              .arg(file_.fileName(), file_.errorString()));
}

void PacketSpool::failReading() const
{
    throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("PacketSpool", "The join's temporary file \"%1\" cannot be read back: %2")
                                              .arg(file_.fileName(), file_.errorString()));
}

namespace {

// What describes a packet, in front of its bytes and side data in the file.
struct Description
{
    // Three 8-byte and four 4-byte fields make 40 bytes without padding. The times are stored
    // unconverted, so AV_NOPTS_VALUE survives the round trip.
    int64_t pts = 0;
    int64_t dts = 0;
    int64_t duration = 0;
    int32_t flags = 0;
    int32_t stream = 0;
    int32_t size = 0;
    int32_t sideDataCount = 0;
};

struct SideDataDescription
{
    int32_t type = 0;
    int32_t size = 0;
};

} // namespace

void PacketSpool::put(const void *data, int64_t size)
{
    // Nothing is written for size 0, where data may be null; a short write counts as a failure.
    if (size > 0 && file_.write(static_cast<const char *>(data), size) != size)
        fail();
}

void PacketSpool::take(void *data, int64_t size)
{
    if (size > 0 && file_.read(static_cast<char *>(data), size) != size)
        failReading();
}

void PacketSpool::append(const AVPacket *packet)
{
    Description description;
    description.pts = packet->pts;
    description.dts = packet->dts;
    description.duration = packet->duration;
    description.flags = packet->flags;
    description.stream = packet->stream_index;
    // The clamped size is used for the bytes below as well, so the description always matches what
    // follows it.
    description.size = std::max(0, packet->size);
    description.sideDataCount = packet->side_data_elems;
    put(&description, sizeof description);
    for (int i = 0; i < packet->side_data_elems; ++i) {
        const AVPacketSideData &side = packet->side_data[i];
        const SideDataDescription sideDescription{int32_t(side.type), int32_t(side.size)};
        put(&sideDescription, sizeof sideDescription);
        put(side.data, int64_t(side.size));
    }
    put(packet->data, description.size);
    // Counts the packets' own bytes, without descriptions or side data.
    bytes_ += description.size;
    // Counted last, so a record that put() failed to complete is not included.
    ++packets_;
}

void PacketSpool::replay(const std::function<void(AVPacket *packet)> &handOver)
{
    // Appended data may still sit in the file's buffer, and the position is at the end after
    // writing.
    if (!file_.flush() || !file_.seek(0))
        fail();
    const PacketPtr packet = MakePacket();
    if (!packet)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
    for (int64_t i = 0; i < packets_; ++i) {
        Description description;
        take(&description, sizeof description);
        if (description.size < 0 || description.sideDataCount < 0)
            failReading();
        // One packet serves every round. Whatever handOver left in it is released here, since
        // av_new_packet() would overwrite the pointers and leak it.
        av_packet_unref(packet.get());
        int result = av_new_packet(packet.get(), description.size);
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
        for (int32_t j = 0; j < description.sideDataCount; ++j) {
            SideDataDescription side;
            take(&side, sizeof side);
            if (side.size < 0)
                failReading();
            // The buffer belongs to the packet, so a throw while filling it leaks nothing.
            uint8_t *data = av_packet_new_side_data(packet.get(), AVPacketSideDataType(side.type), size_t(side.size));
            if (!data)
                throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
            take(data, side.size);
        }
        take(packet->data, description.size);
        // Set only now because av_new_packet() resets these fields to their defaults.
        packet->pts = description.pts;
        packet->dts = description.dts;
        packet->duration = description.duration;
        packet->flags = description.flags;
        packet->stream_index = description.stream;
        handOver(packet.get());
    }
    // Another replay() straight after this one hands over nothing; bytes_ keeps its total.
    packets_ = 0;
}
