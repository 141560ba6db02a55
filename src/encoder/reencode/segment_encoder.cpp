/*
 * Turns the units of one segment into encoded packets. encode() pulls units from the board until
 * there are no more; audio gathers in audioFrame_, which sendAudioFrame() submits, while pictures
 * go to their encoder one frame number at a time. drain() runs after each submission and moves the
 * packets to the segment's lists or to the sink. filled_ and framePosition_ tie the audio methods
 * together: the first counts the samples waiting, the second is where they start.
 */
#include "segment_encoder.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "encoder_setup.h"
#include "ffmpeg_error.h"
#include "segment.h"
#include "segment_board.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

SegmentEncoder::SegmentEncoder(const Setup &setup)
    : setup_(setup), scaler_(setup.format.width, setup.format.height, setup.format.pixelFormat), packet_(MakePacket())
{
}

void SegmentEncoder::encode(Segment &segment, SegmentBoard &board, const std::atomic<bool> &stopRequested)
{
    // Encoders and counters start afresh for each segment; audioFrame_, scaler_ and packet_ carry
    // over to the next one.
    segment_ = &segment;
    audioEncoder_.reset();
    videoEncoder_.reset();
    filled_ = 0;
    framePosition_ = segment.audioFrom;
    // With audioFrom 8192, audioStart 10240 and frames of 2048 samples this gives 1: the packet of
    // the one lead frame is dropped. The count holds only for an encoder that makes one packet per
    // frame.
    prerollPackets_ = setup_.dropLead ? int((segment.audioStart - segment.audioFrom) / setup_.audioFrameSize) : 0;

    MediaUnit unit;
    while (!stopRequested.load(std::memory_order_relaxed) && board.next(&segment, unit)) {
        switch (unit.kind) {
        case MediaUnit::Kind::Samples:
            addSamples(unit.frame.get(), int(unit.first), int(unit.end));
            break;
        case MediaUnit::Kind::Silence:
            addSilence(unit.count);
            break;
        case MediaUnit::Kind::Picture:
            if (unit.fitted) {
                encodePictures(unit.frame.get(), unit.first, unit.end, stopRequested);
            } else {
                // Scaled once here, however many frame numbers the picture covers.
                const FramePtr fitted = scaler_.convert(unit.frame.get());
                encodePictures(fitted.get(), unit.first, unit.end, stopRequested);
            }
            break;
        case MediaUnit::Kind::ItemStart:
        case MediaUnit::Kind::End:
            break;
        }
        // Lets go of the media before next() may wait for more.
        unit = MediaUnit{};
    }
    // next() also returns false on an abort, so a segment cut short must not be flushed as if it
    // were complete. The encoders left open here are reset by the next encode().
    if (stopRequested.load() || board.aborted())
        return;

    // The splitter sets endsAudio before it closes the segment, so the flag is settled once next()
    // has run out of units.
    if (segment.endsAudio) {
        completeAudio();
    } else if (filled_ > 0 && framePosition_ >= segment.audioStart) {
        // Only the join's end leaves a frame unfinished; the frame in front of a segment that the
        // join ends within is dropped anyway.
        throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("SegmentEncoder", "The join failed: a segment's audio ends inside a frame."));
    }
    // A null frame starts the flush, which brings out pictures the encoder still holds;
    // AVERROR_EOF means that it was flushed already.
    if (videoEncoder_) {
        const int result = avcodec_send_frame(videoEncoder_.get(), nullptr);
        if (result < 0 && result != AVERROR_EOF)
            throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding video failed"));
        drain(videoEncoder_.get(), false);
    }
    // Unless the segment ends the audio, its audio encoder goes without a flush, and frames it
    // still holds give no packets here. With dropLead off, the writer fills that gap from the lead
    // of the next segment.
    audioEncoder_.reset();
    videoEncoder_.reset();
    segment_ = nullptr;
}

// first and end are sample offsets within frame. With 1500 of 2048 samples filled, 1024 new ones
// are split: 548 complete the frame, which is sent, and 476 start the next.
void SegmentEncoder::addSamples(const AVFrame *frame, int first, int end)
{
    const int channels = setup_.format.channels;
    while (first < end) {
        if (filled_ == 0)
            sendAudioFrame(); // makes the frame ready to fill
        const int count = std::min(end - first, setup_.audioFrameSize - filled_);
        av_samples_copy(audioFrame_->extended_data, frame->extended_data, filled_, first, count, channels,
                        AVSampleFormat(audioFrame_->format));
        filled_ += count;
        first += count;
        if (filled_ == setup_.audioFrameSize)
            sendAudioFrame();
    }
}

void SegmentEncoder::addSilence(int64_t samples)
{
    while (samples > 0) {
        if (filled_ == 0)
            sendAudioFrame();
        // The minimum is taken in 64 bits, since a silence may be longer than an int can hold; the
        // result fits because it is at most one frame.
        const int count = int(std::min<int64_t>(samples, setup_.audioFrameSize - filled_));
        av_samples_set_silence(audioFrame_->extended_data, filled_, count, setup_.format.channels,
                               AVSampleFormat(audioFrame_->format));
        filled_ += count;
        samples -= count;
        if (filled_ == setup_.audioFrameSize)
            sendAudioFrame();
    }
}

// Sends the frame when it holds samples, and makes it ready for the next ones: the encoder has
// let go of it by then, so its buffer is used again.
void SegmentEncoder::sendAudioFrame()
{
    // Opened on first need, so a segment that gets no audio opens no audio encoder.
    if (!audioEncoder_)
        audioEncoder_ = OpenAudioEncoder(setup_.settings, setup_.globalHeader);
    if (!audioFrame_) {
        audioFrame_ = MakeFrame();
        if (!audioFrame_)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("SegmentEncoder", "Encoding audio failed"));
        audioFrame_->format = audioEncoder_->sample_fmt;
        audioFrame_->sample_rate = audioEncoder_->sample_rate;
        av_channel_layout_copy(&audioFrame_->ch_layout, &audioEncoder_->ch_layout);
        // av_frame_get_buffer() sizes the buffer from nb_samples, so the full frame length has to
        // be set first.
        audioFrame_->nb_samples = setup_.audioFrameSize;
        const int result = av_frame_get_buffer(audioFrame_.get(), 0);
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding audio failed"));
    }
    if (filled_ > 0) {
        audioFrame_->nb_samples = filled_;
        // Positions count the priming silence, timestamps do not: with 2048 priming samples the
        // first frame gets -2048 and the time line itself starts at 0.
        audioFrame_->pts = framePosition_ - setup_.primingSamples;
        const int result = avcodec_send_frame(audioEncoder_.get(), audioFrame_.get());
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding audio failed"));
        framePosition_ += filled_;
        filled_ = 0;
        drain(audioEncoder_.get(), true);
        // Restored after a short frame and before the call below, which would size a replacement
        // buffer by it.
        audioFrame_->nb_samples = setup_.audioFrameSize;
    }
    // Copies into a new buffer only if the encoder still holds a reference; writing into a shared
    // one would change samples already submitted.
    const int result = av_frame_make_writable(audioFrame_.get());
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding audio failed"));
}

void SegmentEncoder::completeAudio()
{
    if (setup_.overlapCodec) {
        // The last frame completed with silence, then the frame that completes it in decoding.
        if (filled_ > 0)
            addSilence(setup_.audioFrameSize - filled_);
        // With 500 of 2048 samples filled, 1548 of silence complete the frame and 2048 more
        // follow. addSilence() sends full frames itself, so nothing is left over for the step
        // below.
        addSilence(setup_.audioFrameSize);
    }
    // Reached with samples only for codecs without overlap, whose last frame goes out at its real
    // length.
    if (filled_ > 0)
        sendAudioFrame();
    if (audioEncoder_) {
        const int result = avcodec_send_frame(audioEncoder_.get(), nullptr);
        if (result < 0 && result != AVERROR_EOF)
            throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding audio failed"));
        drain(audioEncoder_.get(), true);
    }
    // An encoder input position, so it includes the priming silence and any padding added above.
    segment_->audioEnd = framePosition_;
}

// One picture stands for the frame numbers from first up to, not including, end: 10 to 13 submits
// it three times, with times 10, 11 and 12.
void SegmentEncoder::encodePictures(const AVFrame *picture, int64_t first, int64_t end,
                                    const std::atomic<bool> &stopRequested)
{
    // Noted before the encoder is opened, so that only the first picture of the segment is forced
    // to be a key frame, not the first of each unit.
    const bool opening = !videoEncoder_;
    if (opening)
        videoEncoder_ = OpenVideoEncoder(setup_.settings, setup_.globalHeader);
    for (int64_t index = first; index < end && !stopRequested.load(std::memory_order_relaxed); ++index) {
        FramePtr frame = CloneFrame(picture);
        if (!frame)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("SegmentEncoder", "Encoding video failed"));
        frame->pts = index;
        // A segment begins with a key frame (a fresh encoder's first picture is one anyway).
        frame->pict_type = opening && index == first ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        const int result = avcodec_send_frame(videoEncoder_.get(), frame.get());
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("SegmentEncoder", "Encoding video failed"));
        // Emptying the encoder after each picture keeps the next avcodec_send_frame() from being
        // refused with EAGAIN.
        drain(videoEncoder_.get(), false);
    }
}

// Takes packets until the encoder wants more input (EAGAIN) or is fully flushed (EOF); both are
// normal ends.
void SegmentEncoder::drain(AVCodecContext *encoder, bool audio)
{
    for (;;) {
        const int result = avcodec_receive_packet(encoder, packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            throw FfmpegError(result, audio ? QCoreApplication::translate("SegmentEncoder", "Encoding audio failed") : QCoreApplication::translate("SegmentEncoder", "Encoding video failed"));
        if (audio && prerollPackets_ > 0) {
            // The frame in front of the segment: encoded only for what the next frame takes from it.
            --prerollPackets_;
            av_packet_unref(packet_.get());
            continue;
        }
        // The sink is lent packet_, which the loop goes on using; what it leaves inside is
        // released after the call.
        if (setup_.sink) {
            setup_.sink(packet_, audio);
            av_packet_unref(packet_.get());
            continue;
        }
        PacketPtr kept = MakePacket();
        if (!kept)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("SegmentEncoder", "Encoding failed"));
        // Hands the data over and leaves packet_ blank for the next receive.
        av_packet_move_ref(kept.get(), packet_.get());
        (audio ? segment_->audioPackets : segment_->videoPackets).push_back(std::move(kept));
    }
}
