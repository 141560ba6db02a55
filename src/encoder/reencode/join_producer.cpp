#include "join_producer.h"

#include "asf_file_facts.h"
#include "audio_resampler.h"
#include "encoder_error.h"
#include "picture_scaler.h"
#include "source_decoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <deque>

namespace {
constexpr int64_t kMicroseconds = 1000000;
// How much decoded media may wait while the start of the other stream is looked for.
constexpr int64_t kLookAheadBytes = 32 * 1024 * 1024;
// The longest a last picture without a duration of its own is held past the end of the streams
// to meet the length the container gives.
constexpr int64_t kLongestHeldPicture = kMicroseconds;

// Less than this missing from what an item promises is the codec's and container's rounding.
constexpr double kLengthToleranceSeconds = 0.5;
constexpr double kLengthToleranceShare = 0.01;
// A damaged item that loses more than this share of what it promises fails the join (unless
// damaged items are to be joined as far as they go); a smaller loss is reported.
constexpr double kLargestToleratedLoss = 0.1;

QString SecondsText(double seconds)
{
    return QString::number(seconds, 'f', 1);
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

bool JoinProducer::emitSilence(int64_t samples)
{
    // In steps of a second at most, so a stop is never stuck behind a long stretch of silence.
    while (samples > 0) {
        MediaUnit unit;
        unit.kind = MediaUnit::Kind::Silence;
        unit.count = std::min<int64_t>(samples, format_.sampleRate);
        samples -= unit.count;
        if (!deliver(std::move(unit)))
            return false;
    }
    return true;
}

bool JoinProducer::emitSamples(std::vector<FramePtr> frames, int64_t &counted)
{
    for (FramePtr &frame : frames) {
        counted += frame->nb_samples;
        MediaUnit unit;
        unit.kind = MediaUnit::Kind::Samples;
        unit.frame = std::move(frame);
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

int64_t JoinProducer::frameAt(int64_t samplePosition, int64_t microseconds) const
{
    const int64_t numerator = samplePosition * kMicroseconds + microseconds * format_.sampleRate;
    const int64_t denominator = int64_t(format_.sampleRate) * kMicroseconds * format_.frameRate.den;
    return std::max<int64_t>(0, av_rescale_rnd(numerator, format_.frameRate.num, denominator, AV_ROUND_NEAR_INF));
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
    const double yielded = double(samples) / format_.sampleRate;
    const bool damaged = !facts.damage.isEmpty() || decoder.damagedPackets() > 0 || decoder.damagedFromMicroseconds() >= 0;
    const double lost = promised - yielded;
    const bool short_ = lost > std::max(kLengthToleranceSeconds, promised * kLengthToleranceShare);

    if (samples == 0 || (damaged && short_ && lost > promised * kLargestToleratedLoss)) {
        // The cause in brackets, when the header tells it: " (the packet size ...)".
        const QString why = !facts.damage.isEmpty() ? QStringLiteral(" (%1)").arg(facts.damage) : QString();
        const QString what = samples == 0
            ? QCoreApplication::translate("JoinProducer", "nothing of its %1 s can be read").arg(SecondsText(promised))
            : QCoreApplication::translate("JoinProducer", "only %1 s of its %2 s can be read").arg(SecondsText(yielded), SecondsText(promised));
        if (!skipDamaged_)
            throw EncoderError(ErrorItemDamaged,
                               QCoreApplication::translate("JoinProducer", "The file \"%1\" is damaged%2: %3.").arg(item.path, why, what))
                .aboutItem(index);
        report(index, JoinWarning::Kind::JoinedAsFarAsItGoes, yielded,
               QCoreApplication::translate("JoinProducer", "'%1' is damaged%2: %3; it was joined as far as it goes").arg(name, why, what));
        return;
    }
    if (!short_ || promised <= 0)
        return;
    if (damaged)
        report(index, JoinWarning::Kind::SecondsLost, lost,
               QCoreApplication::translate("JoinProducer", "'%1' is damaged: %2 s of its %3 s could not be read")
                   .arg(name, SecondsText(lost), SecondsText(promised)));
    else
        report(index, JoinWarning::Kind::StreamsEndEarly, yielded,
               QCoreApplication::translate("JoinProducer",
                                           "'%1' says it lasts %2 s, but its streams end at %3 s; it was joined as long as its streams")
                   .arg(name, SecondsText(promised), SecondsText(yielded)));
}

bool JoinProducer::joinItem(int index)
{
    const JoinItem &item = items_[size_t(index)];
    // An audio join needs the file's audio; a video join takes whatever of the two it has.
    SourceDecoder decoder(item.path, true, format_.hasVideo, !format_.hasVideo, &pictureBuffers_);
    const int64_t start = position_;
    const int rate = format_.sampleRate;

    MediaUnit mark;
    mark.kind = MediaUnit::Kind::ItemStart;
    mark.item = index;
    mark.position = start;
    mark.first = format_.hasVideo ? frameAtOrAfter(start) : 0;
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

    int64_t audioSamples = 0;
    int64_t zero = 0; // the item's own time origin, in microseconds of its time stamps
    if (both) {
        zero = std::min(firstAudio, firstVideo);
        const int64_t lead = av_rescale(firstAudio - zero, rate, kMicroseconds);
        if (!emitSilence(lead))
            return false;
        audioSamples += std::max<int64_t>(0, lead);
    } else if (decoder.hasVideo()) {
        zero = firstVideo;
    }

    AVChannelLayout layout{};
    av_channel_layout_default(&layout, format_.channels);
    AudioResampler resampler(rate, layout, format_.sampleFormat, sampleBuffers_);
    av_channel_layout_uninit(&layout);

    const AVRational videoTimeBase = decoder.videoTimeBase();
    const int64_t typicalFrame = decoder.videoFrameMicroseconds();
    // A file with only one of the two streams gets the other (silence or black) as it goes, not
    // all at its end, so the output stays interleaved however long the file is.
    const bool silentFile = format_.hasVideo && !decoder.hasAudio();
    const bool blackFile = format_.hasVideo && !decoder.hasVideo();
    FramePtr frame;
    FramePtr held; // the latest decoded picture, not yet converted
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
            if (!emitSamples(resampler.convert(frame.get()), audioSamples))
                return false;
            if (blackFile && !emitPicture(black_.get(), frameAtOrAfter(start + audioSamples), true))
                return false;
            continue;
        }
        const int64_t stamp = frame->best_effort_timestamp;
        const int64_t time = stamp != AV_NOPTS_VALUE ? av_rescale_q(stamp, videoTimeBase, AV_TIME_BASE_Q) - zero
                                                      : (lastTime < 0 ? 0 : lastTime + typicalFrame);
        const bool durationKnown = frame->pkt_duration > 0;
        const int64_t duration =
            durationKnown ? av_rescale_q(frame->pkt_duration, videoTimeBase, AV_TIME_BASE_Q) : typicalFrame;
        // Output frames before this picture's time show the picture before it.
        if (held) {
            const int64_t target = frameAt(start, time);
            if (target > nextFrame_ && !emitPicture(held.get(), target))
                return false;
        }
        if (silentFile) {
            const int64_t lag = av_rescale(std::max<int64_t>(0, time), rate, kMicroseconds) - audioSamples;
            if (!emitSilence(lag))
                return false;
            audioSamples += std::max<int64_t>(0, lag);
        }
        held = std::move(frame);
        lastTime = time;
        lastDurationKnown = durationKnown;
        videoEnd = std::max(videoEnd, time + duration);
    }
    if (!emitSamples(resampler.flush(), audioSamples))
        return false;
    // A picture without a duration of its own (the last of a variable-rate file, say) is shown
    // until the container says the video ends, not just for a typical frame's time; but only
    // when that is near where the streams end. A header that claims much more (damaged, or
    // written by a broken tool) would pad the item with its last picture for as long as it
    // says: the streams are taken, and the claim is reported.
    if (held && !lastDurationKnown) {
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
    const int64_t length = std::max(audioSamples, videoSamples);
    checkItemLength(index, decoder, length);
    const int64_t end = start + length;
    if (format_.hasVideo) {
        const int64_t endFrame = frameAtOrAfter(end);
        const AVFrame *picture = held ? held.get() : black_.get();
        const int64_t framesPerChunk = std::max<int64_t>(1, format_.frameRate.num / format_.frameRate.den / 2);
        // Alternate between the two in half-second steps so the output stays interleaved.
        while (audioSamples < length || nextFrame_ < endFrame) {
            const bool videoBehind = nextFrame_ < endFrame
                && (audioSamples >= length
                    || nextFrame_ * format_.frameRate.den * rate <= (start + audioSamples) * format_.frameRate.num);
            if (videoBehind) {
                if (!emitPicture(picture, std::min(endFrame, nextFrame_ + framesPerChunk), !held))
                    return false;
            } else {
                const int64_t samples = std::min<int64_t>(length - audioSamples, rate / 2);
                if (!emitSilence(samples))
                    return false;
                audioSamples += samples;
            }
        }
    } else if (!emitSilence(length - audioSamples)) {
        return false;
    }
    position_ = end;
    return true;
}
