/*
 * Turns the frames of several files into one run numbered by sample and gathers the STREAMINFO for
 * the whole. startFile comes before a file's packets; each packet then goes through renumber,
 * which feeds the digest and advances next_, and hold, which writes the frame before it. finish
 * comes once, at the end, because the totals and the MD5 are complete only then.
 */
#include "flac_stream_join.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

FlacStreamJoin::FlacStreamJoin(const AVCodecParameters *first, const QString &fileName) : held_(MakePacket())
{
    if (!held_)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
    if (!first || !FlacStreamInfo::Read(first->extradata, first->extradata_size, info_))
        throw EncoderError(ErrorNotLossless,
                           QCoreApplication::translate("LosslessJoinCopier", "%1: the FLAC stream has no STREAMINFO").arg(fileName));
    digest_ = std::make_unique<FlacAudioDigest>(info_.bitsPerSample);
}

FlacStreamJoin::~FlacStreamJoin() = default;

void FlacStreamJoin::startFile(const AVCodecParameters *parameters)
{
    digest_->startFile(parameters);
}

PacketPtr FlacStreamJoin::renumber(const AVPacket *packet, const QString &fileName)
{
    // The digest decodes the packet as it came. A frame that fails here throws before next_ has
    // moved.
    digest_->add(packet);
    const QByteArray frame = RenumberFlacFrame(packet->data, packet->size, next_);
    if (frame.isEmpty())
        throw EncoderError(ErrorNotLossless,
                           QCoreApplication::translate("LosslessJoinCopier", "%1: a FLAC frame cannot be read").arg(fileName));
    PacketPtr renumbered = MakePacket();
    if (!renumbered || av_new_packet(renumbered.get(), int(frame.size())) < 0 || av_packet_copy_props(renumbered.get(), packet) < 0)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
    std::memcpy(renumbered->data, frame.constData(), size_t(frame.size()));
    // Blocks of 4096 and 1000 samples are numbered 0 and 4096, and the next frame 5096.
    next_ += FlacBlockSize(packet->data, packet->size);
    return renumbered;
}

void FlacStreamJoin::hold(AVPacket *packet, const Write &write)
{
    // Nothing is held before the first frame, so the first call writes nothing.
    if (held_->data)
        writeFrame(held_.get(), false, write);
    // av_packet_move_ref overwrites its target without freeing it, so whatever the callback left
    // in the packet is released first.
    av_packet_unref(held_.get());
    av_packet_move_ref(held_.get(), packet);
}

void FlacStreamJoin::finish(const Write &write)
{
    // Without any frame there is nothing to carry a STREAMINFO, and nothing is written.
    if (held_->data)
        writeFrame(held_.get(), true, write);
    av_packet_unref(held_.get());
}

void FlacStreamJoin::writeFrame(AVPacket *packet, bool last, const Write &write)
{
    // The smallest block leaves out the stream's last one, which may be short.
    const int blockSize = FlacBlockSize(packet->data, packet->size);
    if (!last)
        minBlock_ = minBlock_ ? std::min(minBlock_, blockSize) : blockSize;
    maxBlock_ = std::max(maxBlock_, blockSize);
    // Measured on the renumbered frames, whose length can differ from the source's; the last one
    // counts too.
    minFrame_ = minFrame_ ? std::min(minFrame_, packet->size) : packet->size;
    maxFrame_ = std::max(maxFrame_, packet->size);
    if (last) {
        FlacStreamInfo info = info_;
        // A stream of one frame has no smallest block yet, so that frame's own size is used.
        info.minBlockSize = minBlock_ ? minBlock_ : blockSize;
        info.maxBlockSize = maxBlock_;
        info.minFrameSize = minFrame_;
        info.maxFrameSize = maxFrame_;
        info.totalSamples = next_;
        info.md5 = digest_->result();
        const QByteArray bytes = info.bytes();
        uint8_t *side = av_packet_new_side_data(packet, AV_PKT_DATA_NEW_EXTRADATA, size_t(bytes.size()));
        if (!side)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
        std::memcpy(side, bytes.constData(), size_t(bytes.size()));
    }
    write(packet);
}
