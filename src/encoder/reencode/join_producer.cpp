#include "join_producer.h"

#include "asf_file_facts.h"
#include "audio_resampler.h"
#include "container_extent.h"
#include "encoder_error.h"
#include "item_loss.h"
#include "picture_scaler.h"
#include "source_decoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <type_traits>

namespace {
constexpr int64_t kMicroseconds = 1000000;
// How much decoded media may wait while the start of the other stream is looked for.
constexpr int64_t kLookAheadBytes = 32 * 1024 * 1024;
// The longest a last picture without a duration of its own is held past the end of the streams
// to meet the length the container gives.
constexpr int64_t kLongestHeldPicture = kMicroseconds;
// Audio codecs fill their last frame (2048 samples of WMA at 22.05 kHz last 93 ms), and a
// file's audio may run on past its video by that much: in a video join, that is left out.
constexpr int64_t kLongestAudioOverhang = 100000;

// Samples of an audio unit.
int64_t Length(const MediaUnit &unit)
{
    return unit.kind == MediaUnit::Kind::Silence ? unit.count : unit.frame->nb_samples;
}

template <typename Sample>
void ScaleValues(uint8_t *data, int64_t count, double factor)
{
    Sample *values = reinterpret_cast<Sample *>(data);
    for (int64_t i = 0; i < count; ++i) {
        if constexpr (std::is_floating_point_v<Sample>) {
            values[i] = Sample(values[i] * factor);
        } else {
            const double scaled = std::round(double(values[i]) * factor);
            values[i] = Sample(std::clamp(scaled, double(std::numeric_limits<Sample>::min()),
                                          double(std::numeric_limits<Sample>::max())));
        }
    }
}

// Multiplies converted samples by a constant factor, in place; the converter's frames are the
// producer's own.
void ScaleSamples(const std::vector<FramePtr> &frames, double factor)
{
    for (const FramePtr &frame : frames) {
        const AVSampleFormat format = AVSampleFormat(frame->format);
        const bool planar = av_sample_fmt_is_planar(format);
        const int channels = frame->ch_layout.nb_channels;
        const int planes = planar ? channels : 1;
        const int64_t count = int64_t(frame->nb_samples) * (planar ? 1 : channels);
        for (int plane = 0; plane < planes; ++plane) {
            uint8_t *data = frame->extended_data[plane];
            switch (av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_FLT: ScaleValues<float>(data, count, factor); break;
            case AV_SAMPLE_FMT_DBL: ScaleValues<double>(data, count, factor); break;
            case AV_SAMPLE_FMT_S16: ScaleValues<int16_t>(data, count, factor); break;
            case AV_SAMPLE_FMT_S32: ScaleValues<int32_t>(data, count, factor); break;
            default:
                throw EncoderError(ErrorUnsupportedCodec,
                                   QCoreApplication::translate("JoinProducer", "The encoder takes samples whose level cannot be changed."));
            }
        }
    }
}
}

JoinProducer::JoinProducer(const std::vector<JoinItem> &items, const OutputFormat &format, Sink sink,
                           const std::atomic<bool> &stopRequested, Report report, bool skipDamaged)
    : items_(items), format_(format), sink_(std::move(sink)), stopRequested_(stopRequested), report_(std::move(report)),
      skipDamaged_(skipDamaged)
{
}

JoinProducer::~JoinProducer() = default;

void JoinProducer::run()
{
    if (format_.hasVideo)
        black_ = PictureScaler(format_.width, format_.height, format_.pixelFormat).black();
    for (int index = 0; index < int(items_.size()); ++index) {
        try {
            if (stopped() || !joinItem(index))
                return;
        } catch (const EncoderError &error) {
            throw error.aboutItem(index);
        }
    }
    deliver(MediaUnit{});
}

bool JoinProducer::deliver(MediaUnit &&unit)
{
    if (stopped())
        return false;
    if (!sink_(std::move(unit)))
        sinkGone_ = true;
    return !sinkGone_;
}

bool JoinProducer::queueAudio(MediaUnit &&unit, int64_t &counted)
{
    const int64_t length = Length(unit);
    if (length <= 0)
        return true;
    counted += length;
    queuedSamples_ += length;
    audioQueue_.push_back(std::move(unit));
    while (!audioQueue_.empty()) {
        const int64_t frontLength = Length(audioQueue_.front());
        if (queuedSamples_ - frontLength < holdBack_)
            break;
        queuedSamples_ -= frontLength;
        releasedSamples_ += frontLength;
        MediaUnit out = std::move(audioQueue_.front());
        audioQueue_.pop_front();
        if (!deliver(std::move(out)))
            return false;
    }
    return true;
}

bool JoinProducer::queueSilence(int64_t samples, int64_t &counted)
{
    // In steps of a second at most, so a stop is never stuck behind a long stretch of silence.
    while (samples > 0) {
        MediaUnit unit;
        unit.kind = MediaUnit::Kind::Silence;
        unit.count = std::min<int64_t>(samples, format_.sampleRate);
        samples -= unit.count;
        if (!queueAudio(std::move(unit), counted))
            return false;
    }
    return true;
}

bool JoinProducer::queueSamples(std::vector<FramePtr> frames, int64_t &counted)
{
    for (FramePtr &frame : frames) {
        MediaUnit unit;
        unit.kind = MediaUnit::Kind::Samples;
        unit.frame = std::move(frame);
        if (!queueAudio(std::move(unit), counted))
            return false;
    }
    return true;
}

bool JoinProducer::releaseAudio(int64_t samples)
{
    while (samples > 0) {
        MediaUnit unit;
        if (audioQueue_.empty()) {
            unit.kind = MediaUnit::Kind::Silence;
            unit.count = std::min<int64_t>(samples, format_.sampleRate);
        } else {
            unit = std::move(audioQueue_.front());
            audioQueue_.pop_front();
            queuedSamples_ -= Length(unit);
            // Only the front of the last one may be wanted: the rest is the item's end, left out.
            if (Length(unit) > samples) {
                if (unit.kind == MediaUnit::Kind::Silence)
                    unit.count = samples;
                else
                    unit.frame->nb_samples = int(samples);
            }
        }
        samples -= Length(unit);
        releasedSamples_ += Length(unit);
        if (!deliver(std::move(unit)))
            return false;
    }
    return true;
}

bool JoinProducer::emitPicture(const AVFrame *picture, int64_t endFrame, bool fitted)
{
    if (endFrame <= nextFrame_)
        return true;
    MediaUnit unit;
    unit.kind = MediaUnit::Kind::Picture;
    unit.frame = CloneFrame(picture);
    if (!unit.frame)
        throw EncoderError(AVERROR(ENOMEM), QCoreApplication::translate("JoinProducer", "The join ran out of memory."));
    unit.fitted = fitted;
    unit.first = nextFrame_;
    unit.end = endFrame;
    nextFrame_ = endFrame;
    return deliver(std::move(unit));
}

int64_t JoinProducer::framesIn(int64_t microseconds) const
{
    return av_rescale_rnd(microseconds, format_.frameRate.num, kMicroseconds * format_.frameRate.den, AV_ROUND_NEAR_INF);
}

int64_t JoinProducer::samplesAtFrame(int64_t frame) const
{
    return av_rescale_rnd(frame, int64_t(format_.sampleRate) * format_.frameRate.den, format_.frameRate.num, AV_ROUND_DOWN);
}

int64_t JoinProducer::frameAtOrAfter(int64_t samplePosition) const
{
    return av_rescale_rnd(samplePosition, format_.frameRate.num, int64_t(format_.sampleRate) * format_.frameRate.den,
                          AV_ROUND_UP);
}

void JoinProducer::report(int index, JoinWarning::Kind kind, double amount, const QString &description) const
{
    if (!report_)
        return;
    JoinWarning warning;
    warning.kind = kind;
    warning.item = index;
    warning.amount = amount;
    warning.description = description;
    report_(warning);
}

void JoinProducer::checkItemLength(int index, const SourceDecoder &decoder, int64_t samples)
{
    const JoinItem &item = items_[size_t(index)];
    const QString name = QFileInfo(item.path).fileName();
    const AsfFileFacts facts = AsfFileFacts::Read(item.path);
    const double promised = facts.isAsf ? facts.playSeconds : decoder.headerSeconds();
    ItemLoss::Reading reading;
    reading.fileName = name;
    reading.item = index;
    reading.promised = promised;
    reading.read = double(samples) / format_.sampleRate;
    // A file that ends before its container does (cut short) is damaged too: the reader just stops.
    const QString truncation = facts.isAsf ? QString() : TruncationOf(item.path);
    reading.damaged = !facts.damage.isEmpty() || !truncation.isEmpty() || decoder.damagedPackets() > 0
        || decoder.damagedFromMicroseconds() >= 0;
    reading.truncated = !truncation.isEmpty();
    reading.cause = !facts.damage.isEmpty() ? facts.damage : truncation;
    const ItemLoss loss = ItemLoss::Judge(reading, skipDamaged_);
    if (loss.fails) {
        // The cause in brackets, when the header tells it: " (the packet size ...)".
        const QString why = !reading.cause.isEmpty() ? QStringLiteral(" (%1)").arg(reading.cause) : QString();
        throw EncoderError(ErrorItemDamaged,
                           QCoreApplication::translate("JoinProducer", "The file \"%1\" is damaged%2: %3.").arg(item.path, why, loss.what))
            .aboutItem(index);
    }
    if (loss.reported)
        report(index, loss.warning.kind, loss.warning.amount, loss.warning.description);
}

bool JoinProducer::joinItem(int index)
{
    const JoinItem &item = items_[size_t(index)];
    // An audio join needs the file's audio; a video join takes whatever of the two it has.
    SourceDecoder decoder(item.path, true, format_.hasVideo, !format_.hasVideo, &pictureBuffers_,
                          format_.hasVideo ? format_.width : 0, format_.hasVideo ? format_.height : 0);
    const int rate = format_.sampleRate;
    // A video join starts each file on an output frame, its audio with it.
    const int64_t firstFrame = nextFrame_;
    const int64_t start = format_.hasVideo ? samplesAtFrame(firstFrame) : position_;
    audioQueue_.clear();
    queuedSamples_ = 0;
    releasedSamples_ = 0;
    // An audio join holds back the end of a file whose container states its exact length, so
    // that the padding of the codec's last frame can still be left out.
    const int64_t statedSamples = format_.hasVideo ? -1 : decoder.audioStatedSamples(rate);
    holdBack_ = format_.hasVideo
        ? av_rescale(kLongestAudioOverhang, rate, kMicroseconds) + 2 * (samplesAtFrame(1) + 1)
        : (statedSamples >= 0 ? av_rescale(kLongestAudioOverhang, rate, kMicroseconds) : 0);

    MediaUnit mark;
    mark.kind = MediaUnit::Kind::ItemStart;
    mark.item = index;
    mark.position = start;
    mark.first = firstFrame;
    if (!deliver(std::move(mark)))
        return false;

    // Decode ahead until both streams have shown their first time stamp: the earlier of the
    // two is the file's time zero, and the later one starts that much after it.
    std::deque<std::pair<SourceDecoder::FrameKind, FramePtr>> ahead;
    int64_t firstAudio = AV_NOPTS_VALUE;
    int64_t firstVideo = AV_NOPTS_VALUE;
    const bool both = format_.hasVideo && decoder.hasAudio() && decoder.hasVideo();
    int64_t aheadBytes = 0;
    while (both && (firstAudio == AV_NOPTS_VALUE || firstVideo == AV_NOPTS_VALUE) && aheadBytes < kLookAheadBytes) {
        if (stopped())
            return false;
        FramePtr decoded = MakeFrame();
        const SourceDecoder::FrameKind kind = decoder.next(decoded.get());
        if (kind == SourceDecoder::FrameKind::End)
            break;
        const bool audio = kind == SourceDecoder::FrameKind::Audio;
        int64_t &first = audio ? firstAudio : firstVideo;
        if (first == AV_NOPTS_VALUE && decoded->best_effort_timestamp != AV_NOPTS_VALUE)
            first = av_rescale_q(decoded->best_effort_timestamp, audio ? decoder.audioTimeBase() : decoder.videoTimeBase(),
                                 AV_TIME_BASE_Q);
        aheadBytes += FrameBytes(decoded.get());
        ahead.emplace_back(kind, std::move(decoded));
    }
    if (firstAudio == AV_NOPTS_VALUE)
        firstAudio = decoder.audioStartMicroseconds();
    if (firstVideo == AV_NOPTS_VALUE)
        firstVideo = decoder.videoStartMicroseconds();

    int64_t audioSamples = 0; // the item's audio so far, lead and gaps included
    int64_t zero = 0; // the item's own time origin, in microseconds of its time stamps
    if (both) {
        zero = std::min(firstAudio, firstVideo);
        if (!queueSilence(av_rescale(firstAudio - zero, rate, kMicroseconds), audioSamples))
            return false;
    } else if (decoder.hasVideo()) {
        zero = firstVideo;
    }

    AVChannelLayout layout{};
    av_channel_layout_default(&layout, format_.channels);
    AudioResampler resampler(rate, layout, format_.sampleFormat, sampleBuffers_);
    av_channel_layout_uninit(&layout);
    // The item's loudness gain, one factor for all of it.
    const double gainFactor = item.gainDb != 0 ? std::pow(10.0, item.gainDb / 20) : 1.0;
    const auto converted = [gainFactor](std::vector<FramePtr> frames) {
        if (gainFactor != 1.0)
            ScaleSamples(frames, gainFactor);
        return frames;
    };

    const AVRational videoTimeBase = decoder.videoTimeBase();
    const int64_t typicalFrame = decoder.videoFrameMicroseconds();
    // A file with only one of the two streams gets the other (silence or black) as it goes, not
    // all at its end, so the output stays interleaved however long the file is.
    const bool silentFile = format_.hasVideo && !decoder.hasAudio();
    const bool blackFile = format_.hasVideo && !decoder.hasVideo();
    FramePtr frame;
    // A picture is handed over once the one after the next has come: its last frames may yet
    // have to make room for the file's last picture, in the file's last output frame.
    FramePtr held; // the latest decoded picture, not yet converted
    FramePtr previous; // the picture before it, shown up to previousEnd
    int64_t previousEnd = 0;
    bool previousIsFirst = false;
    int64_t videoEnd = 0;
    int64_t lastTime = -1;
    bool lastDurationKnown = true;
    for (;;) {
        if (stopped())
            return false;
        SourceDecoder::FrameKind kind;
        if (!ahead.empty()) {
            kind = ahead.front().first;
            frame = std::move(ahead.front().second);
            ahead.pop_front();
        } else {
            if (!frame)
                frame = MakeFrame();
            kind = decoder.next(frame.get());
        }
        if (kind == SourceDecoder::FrameKind::End)
            break;
        if (kind == SourceDecoder::FrameKind::Audio) {
            if (!queueSamples(converted(resampler.convert(frame.get())), audioSamples))
                return false;
            if (blackFile && !emitPicture(black_.get(), frameAtOrAfter(start + releasedSamples_), true))
                return false;
            continue;
        }
        const int64_t stamp = frame->best_effort_timestamp;
        const int64_t time = stamp != AV_NOPTS_VALUE ? av_rescale_q(stamp, videoTimeBase, AV_TIME_BASE_Q) - zero
                                                      : (lastTime < 0 ? 0 : lastTime + typicalFrame);
        const bool durationKnown = frame->pkt_duration > 0;
        const int64_t duration =
            durationKnown ? av_rescale_q(frame->pkt_duration, videoTimeBase, AV_TIME_BASE_Q) : typicalFrame;
        // Output frames before this picture's time show the picture before it; the file's first
        // picture gets its first frame, whatever comes close behind it.
        if (held) {
            if (previous && !emitPicture(previous.get(), previousEnd))
                return false;
            previousIsFirst = !previous;
            previousEnd = std::max(firstFrame + framesIn(time), previousIsFirst ? firstFrame + 1 : 0);
            previous = std::move(held);
        }
        if (silentFile) {
            const int64_t lag = av_rescale(std::max<int64_t>(0, time), rate, kMicroseconds) - audioSamples;
            if (!queueSilence(lag, audioSamples))
                return false;
        }
        held = std::move(frame);
        lastTime = time;
        lastDurationKnown = durationKnown;
        videoEnd = std::max(videoEnd, time + duration);
    }
    if (!queueSamples(converted(resampler.flush()), audioSamples))
        return false;
    // A picture without a duration of its own (the last of a variable-rate file, say) is shown
    // until the container says the video ends, not just for a typical frame's time; but only
    // when that is near where the streams end. A header that claims much more (damaged, or
    // written by a broken tool) would pad the item with its last picture for as long as it
    // says: the streams are taken, and the claim is reported. With audio beside it, the
    // container's end is the audio's too (ASF gives every stream the file's length), padding
    // of the audio's last frame and all: there the last picture lasts a frame, and the audio,
    // when it runs on much longer, holds it.
    if (held && !lastDurationKnown && !decoder.hasAudio()) {
        const int64_t containerEnd = decoder.videoEndMicroseconds();
        if (containerEnd != AV_NOPTS_VALUE) {
            const int64_t claimed = containerEnd - zero;
            const int64_t streamsEnd = std::max(videoEnd, av_rescale(audioSamples, kMicroseconds, rate));
            if (claimed <= streamsEnd + kLongestHeldPicture)
                videoEnd = std::max(videoEnd, claimed);
        }
    }
    for (const JoinWarning &warning : decoder.damageWarnings())
        report(index, warning.kind, warning.amount, warning.description);

    // Pad the shorter of audio and video up to the longer.
    const int64_t videoSamples = av_rescale_rnd(videoEnd, rate, kMicroseconds, AV_ROUND_UP);
    checkItemLength(index, decoder, std::max(audioSamples, videoSamples));
    if (!format_.hasVideo) {
        // What runs past the stated length by no more than is held back is the last frame's
        // padding (AAC fills its last 1,024 samples).
        const int64_t kept = statedSamples >= 0 && audioSamples > statedSamples && audioSamples - statedSamples <= holdBack_
            ? statedSamples
            : audioSamples;
        if (!releaseAudio(kept - releasedSamples_))
            return false;
        audioQueue_.clear();
        queuedSamples_ = 0;
        position_ = start + kept;
        return true;
    }

    // Audio that runs on past the video by no more than a codec's last frame is the codec's
    // padding, not the file's: the file lasts as long as its video.
    const int64_t audioMicroseconds = av_rescale(audioSamples, kMicroseconds, rate);
    const int64_t length = held && audioMicroseconds <= videoEnd + kLongestAudioOverhang
        ? videoEnd
        : std::max(videoEnd, audioMicroseconds);
    laidMicroseconds_ += length;
    // Where the files so far end together, unrounded, to the nearest frame; never so soon that
    // the file's first or last picture would go unseen.
    const int64_t shortest = nextFrame_ + (held ? 1 : 0) + (previous && previousIsFirst ? 1 : 0);
    const int64_t endFrame = std::max(framesIn(laidMicroseconds_), shortest);
    if (previous && !emitPicture(previous.get(), std::min(previousEnd, held ? endFrame - 1 : endFrame)))
        return false;
    const int64_t end = samplesAtFrame(endFrame);
    const int64_t itemSamples = end - start;
    const AVFrame *picture = held ? held.get() : black_.get();
    const int64_t framesPerChunk = std::max<int64_t>(1, format_.frameRate.num / format_.frameRate.den / 2);
    // Alternate between the two in half-second steps so the output stays interleaved.
    while (releasedSamples_ < itemSamples || nextFrame_ < endFrame) {
        const bool videoBehind = nextFrame_ < endFrame
            && (releasedSamples_ >= itemSamples
                || nextFrame_ * format_.frameRate.den * rate <= (start + releasedSamples_) * format_.frameRate.num);
        if (videoBehind) {
            if (!emitPicture(picture, std::min(endFrame, nextFrame_ + framesPerChunk), !held))
                return false;
        } else if (!releaseAudio(std::min<int64_t>(itemSamples - releasedSamples_, rate / 2))) {
            return false;
        }
    }
    audioQueue_.clear();
    queuedSamples_ = 0;
    position_ = end;
    return true;
}
