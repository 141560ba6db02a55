#include "packet_spool.h"

#include <QCoreApplication>
#include <QDir>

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

void PacketSpool::append(const AVPacket *packet)
{
    Entry entry;
    entry.pts = packet->pts;
    entry.dts = packet->dts;
    entry.duration = packet->duration;
    entry.flags = packet->flags;
    entry.stream = packet->stream_index;
    entry.size = packet->size;
    for (int i = 0; i < packet->side_data_elems; ++i) {
        const AVPacketSideData &side = packet->side_data[i];
        entry.sideData.emplace_back(int(side.type), QByteArray(reinterpret_cast<const char *>(side.data), qsizetype(side.size)));
    }
    if (packet->size > 0 && file_.write(reinterpret_cast<const char *>(packet->data), packet->size) != packet->size)
        fail();
    bytes_ += packet->size;
    entries_.push_back(std::move(entry));
}

void PacketSpool::replay(const std::function<void(AVPacket *packet)> &take)
{
    if (!file_.flush() || !file_.seek(0))
        fail();
    const PacketPtr packet = MakePacket();
    if (!packet)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
    for (const Entry &entry : entries_) {
        av_packet_unref(packet.get());
        int result = av_new_packet(packet.get(), entry.size);
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
        if (entry.size > 0 && file_.read(reinterpret_cast<char *>(packet->data), entry.size) != entry.size)
            throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("PacketSpool", "The join's temporary file \"%1\" cannot be read back: %2")
                                                      .arg(file_.fileName(), file_.errorString()));
        packet->pts = entry.pts;
        packet->dts = entry.dts;
        packet->duration = entry.duration;
        packet->flags = entry.flags;
        packet->stream_index = entry.stream;
        for (const auto &[type, bytes] : entry.sideData) {
            uint8_t *data = av_packet_new_side_data(packet.get(), AVPacketSideDataType(type), size_t(bytes.size()));
            if (!data)
                throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("PacketSpool", "The join ran out of memory."));
            memcpy(data, bytes.constData(), size_t(bytes.size()));
        }
        take(packet.get());
    }
    entries_.clear();
}
