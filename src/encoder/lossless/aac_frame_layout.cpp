#include "aac_frame_layout.h"

#include "ffmpeg_error.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
}

namespace {

constexpr AVRational kHundredNanoseconds{1, 10000000};

// The encoder's delay a file's header skips at its start, in samples.
int64_t PrimingOf(const AVPacket &packet)
{
    size_t size = 0;
    const uint8_t *skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    return skip && size >= 4 ? AV_RL32(skip) : 0;
}

} // namespace

AacFrameLayout::AacFrameLayout(AVStream *out, int frameLength, int sampleRate, bool clips)
    : out_(out), frame_(std::max(1, frameLength)), rate_(std::max(1, sampleRate)), clips_(clips), held_(MakePacket())
{
    if (!held_)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
}

int64_t AacFrameLayout::startFile(const AVPacket &first, int64_t target, const Send &send)
{
    const AVRational sampleClock{1, rate_};
    const int64_t priming = PrimingOf(first);
    const int64_t targetSample = av_rescale_q(target, kHundredNanoseconds, sampleClock);
    framesToDrop_ = 0;
    if (!held_->data) {
        cursor_ = targetSample - priming;
    } else {
        const int64_t heard = frame_ - heldPadding_; // of the held frame
        const int64_t maxDropped = priming / frame_;
        bool keepHeld = true;
        int64_t dropped = maxDropped;
        if (clips_) {
            // The option that lands within half a frame and loses least; else the nearest.
            int64_t bestError = INT64_MAX;
            int64_t bestLoss = INT64_MAX;
            for (int keep = 1; keep >= 0; --keep) {
                for (int64_t d = 0; d <= maxDropped; ++d) {
                    const int64_t at = cursor_ + keep * frame_ + priming - d * frame_;
                    const int64_t error = std::llabs(at - targetSample);
                    const int64_t loss = keep ? 0 : heard;
                    const bool within = error <= frame_ / 2;
                    const bool bestWithin = bestError <= frame_ / 2;
                    if ((within && (!bestWithin || loss < bestLoss || (loss == bestLoss && error < bestError)))
                        || (!within && !bestWithin && error < bestError)) {
                        bestError = error;
                        bestLoss = loss;
                        keepHeld = keep;
                        dropped = d;
                    }
                }
            }
        }
        if (keepHeld)
            writeHeld(false, send);
        else
            av_packet_unref(held_.get());
        framesToDrop_ = int(dropped);
    }
    return av_rescale_q(cursor_ + priming - int64_t(framesToDrop_) * frame_, sampleClock, kHundredNanoseconds);
}

void AacFrameLayout::place(const AVPacket *packet, AVRational timeBase, const Send &send)
{
    if (framesToDrop_ > 0) {
        --framesToDrop_;
        return;
    }
    if (held_->data)
        writeHeld(false, send);
    // Held until the next frame comes: a file's last frame is decided on at the seam. Its
    // padding is what its header trims off its end, or what its duration falls short of a frame.
    heldPadding_ = 0;
    size_t size = 0;
    const uint8_t *trim = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (trim && size >= 8 && AV_RL32(trim + 4) > 0)
        heldPadding_ = std::min<int64_t>(AV_RL32(trim + 4), frame_);
    else if (packet->duration > 0)
        heldPadding_ = std::clamp<int64_t>(frame_ - av_rescale_q(packet->duration, timeBase, AVRational{1, rate_}), 0, frame_);
    const int referred = av_packet_ref(held_.get(), packet);
    if (referred < 0)
        throw FfmpegError(referred, QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
}

int64_t AacFrameLayout::end() const
{
    // The held frame goes where the cursor is.
    return av_rescale_q(cursor_ + frame_, AVRational{1, rate_}, kHundredNanoseconds);
}

void AacFrameLayout::finish(const Send &send)
{
    if (held_->data)
        writeHeld(true, send);
}

void AacFrameLayout::writeHeld(bool last, const Send &send)
{
    const AVRational sampleClock{1, rate_};
    AVPacket *packet = held_.get();
    // Every frame lasts its whole length, but the very last one: that ends where the last file does.
    const int64_t length = last ? frame_ - heldPadding_ : frame_;
    size_t size = 0;
    if (uint8_t *trim = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size); trim && size >= 8) {
        if (framesWritten_ > 0)
            AV_WL32(trim, 0);
        if (!last)
            AV_WL32(trim + 4, 0);
    }
    ++framesWritten_;
    packet->stream_index = out_->index;
    packet->pts = packet->dts = av_rescale_q(cursor_, sampleClock, out_->time_base);
    packet->duration = av_rescale_q(std::max<int64_t>(1, length), sampleClock, out_->time_base);
    packet->pos = -1;
    const int64_t end = av_rescale_q(cursor_ + length, sampleClock, kHundredNanoseconds);
    cursor_ += frame_;
    send(packet, end);
    av_packet_unref(packet);
}
