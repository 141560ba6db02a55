#include "lossless_join_copier.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "lossless_join_check.h"
#include "lossless_join_input.h"
#include "lossless_join_reader.h"
#include "lossless_streams.h"
#include "output_chapters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace {

// ASF's own unit (100 ns) for every position, so that no rounding piles up from file to file;
// packets get whole milliseconds, the unit of ASF payload time stamps.
constexpr AVRational kHundredNanoseconds{1, 10000000};
constexpr AVRational kMilliseconds{1, 1000};
constexpr int64_t kUnitsPerMillisecond = 10000;

// How far a file is read ahead for the first packet of each of its streams.
constexpr size_t kLookAheadPackets = 512;

// A copy the copier may change; nothing when there is nothing to copy.
ParametersPtr CopyParameters(const AVCodecParameters *from)
{
    if (!from)
        return nullptr;
    ParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_copy(parameters.get(), from) < 0)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
    return parameters;
}

} // namespace

LosslessJoinCopier::LosslessJoinCopier(LosslessJoinJob job)
    : job_(std::move(job)), muxPacket_(MakePacket())
{
    if (job_.items.empty())
        throw EncoderError(ErrorNoSources, QCoreApplication::translate("LosslessJoinCopier", "There is nothing to join."));
    if (!muxPacket_)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
}

LosslessJoinCopier::~LosslessJoinCopier() = default;

bool LosslessJoinCopier::checkInputs(const std::atomic<bool> &stopRequested, const CheckProgress &progress)
{
    // One check for the window, --check and the copy: what it read of each file is what the
    // copy holds the file to.
    QStringList paths;
    for (const JoinItem &item : job_.items)
        paths << item.path;
    const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(job_.video, paths, &stopRequested, progress, job_.skipDamaged);
    if (verdict.stopped)
        return false;
    if (!verdict.fits) {
        // A file that is gone or cannot be opened keeps the reader's own error.
        const int number = verdict.error != 0 ? verdict.error : verdict.damaged ? ErrorItemDamaged : ErrorNotLossless;
        throw EncoderError(number, verdict.reason).aboutItem(verdict.item);
    }
    facts_ = verdict.items;
    damageReport_ = verdict.losses;
    sharedTags_ = SharedTags();
    inputSeconds_ = 0;
    std::optional<CoverArt> cover;
    for (size_t i = 0; i < facts_.size(); ++i) {
        const LosslessItemFacts &facts = facts_[i];
        inputSeconds_ += facts.promisedSeconds > 0 ? facts.promisedSeconds : facts.readSeconds;
        sharedTags_.add(facts.tags);
        itemSamples_.push_back(facts.samples);
        // The cover every file carries, the same picture, as the re-encoding join keeps it.
        if (!cover)
            cover = facts.cover;
        else if (!(*cover == facts.cover))
            cover = CoverArt{};
    }
    cover_ = cover.value_or(CoverArt{});
    mp3Delay_ = facts_.empty() ? 0 : facts_.front().encoderDelay;

    // The output's streams are the first file's, as the check opened it.
    const LosslessStreams &streams = *facts_.front().streams;
    first_ = streams.format;
    audioParameters_ = CopyParameters(streams.audio.get());
    videoParameters_ = CopyParameters(streams.video.get());
    if (streams.video) {
        videoAspect_ = streams.videoAspect;
        videoTimeBase_ = streams.videoTimeBase;
    }
    if (streams.audio)
        audioTimeBase_ = streams.audioTimeBase;
    const OutputContainer &container = OutputContainer::Of(first_.outputContainer(job_.video));
    for (size_t i = 0; i < job_.items.size() && i < facts_.size(); ++i)
        job_.items[i].chapterTitle = ChapterTitle(job_.items[i].chapterTitle, facts_[i].tags.title, container);
    // The video's bit rate in the header is what every file declares, else what was copied.
    sameVideoBitRate_ = true;
    checked_ = true;
    return true;
}

void LosslessJoinCopier::open(AVIOContext *io, const MediaTags &tags, const QString &writtenPath)
{
    if (!checked_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("LosslessJoinCopier", "The files of the lossless join were not checked."));
    container_ = &OutputContainer::Of(first_.outputContainer(job_.video));
    const AVCodecID audioCodec = audioParameters_ ? audioParameters_->codec_id : AV_CODEC_ID_NONE;
    // One FLAC stream of all the files' frames, numbered anew.
    if (audioCodec == AV_CODEC_ID_FLAC && container_->clock == OutputContainer::Clock::Frames)
        flac_ = std::make_unique<FlacStreamJoin>(audioParameters_.get(), QFileInfo(job_.items.front().path).fileName());
    out_ = std::make_unique<ContainerWriter>(io, job_.outputPath, *container_, writtenPath);

    // Video first, as Windows Media files have it.
    for (AVCodecParameters *parameters : {videoParameters_.get(), audioParameters_.get()}) {
        if (!parameters)
            continue;
        // ASF counts in milliseconds; an MP4 track keeps the first file's own clock.
        AVRational timeBase = kMilliseconds;
        if (ownClocks())
            timeBase = parameters == videoParameters_.get() ? videoTimeBase_ : audioTimeBase_;
        AVStream *stream = out_->addStream(parameters, timeBase);
        if (parameters == videoParameters_.get()) {
            stream->sample_aspect_ratio = videoAspect_;
            videoOut_ = stream;
        } else {
            audioOut_ = stream;
        }
    }
    // AAC frames laid out whole, the edit list trimming only the whole's start and end.
    if (audioCodec == AV_CODEC_ID_AAC && container_->trims == OutputContainer::Trims::EditList && audioOut_)
        aac_ = std::make_unique<AacFrameLayout>(audioOut_, first_.audioFrameLength(), first_.sampleRate, job_.video);
    // The files' shared cover, as the re-encoding join keeps it.
    if (!job_.video)
        out_->setCover(cover_);
    setChapters();
    out_->writeHeader(tags);
    bytesWritten_.store(out_->bytesWritten(), std::memory_order_relaxed);
}

void LosslessJoinCopier::setChapters()
{
    std::vector<QString> titles;
    for (const JoinItem &item : job_.items)
        titles.push_back(item.chapterTitle);
    if (!container_->chaptersInFront()) {
        // ASF markers and trailer chapters get each file's start as it is copied, in 100 ns.
        out_->setChapters(std::move(titles), kHundredNanoseconds);
        return;
    }
    // In front (an MP3 file's tag, FLAC's comments), from the samples counted in the check;
    // players skip the first MP3 file's delay, so the later starts come that much earlier.
    const int64_t delay = container_->chapters == OutputContainer::Chapters::Tag ? mp3Delay_ : 0;
    std::vector<int64_t> starts;
    int64_t start = 0;
    for (size_t i = 0; i < job_.items.size(); ++i) {
        starts.push_back(std::max<int64_t>(0, start - (i > 0 ? delay : 0)));
        start += i < itemSamples_.size() ? itemSamples_[i] : 0;
    }
    out_->setChapters(std::move(titles), AVRational{1, first_.sampleRate});
    out_->setKnownStarts(std::move(starts), std::max<int64_t>(0, start - delay));
}

void LosslessJoinCopier::run(const std::atomic<bool> &stopRequested)
{
    if (!out_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("LosslessJoinCopier", "The output of the lossless join was not opened."));
    std::vector<QString> paths;
    for (const JoinItem &item : job_.items)
        paths.push_back(item.path);
    // What the check found, so that files still as they were are not checked all over again.
    std::vector<LosslessJoinReader::Checked> checked;
    for (const LosslessItemFacts &facts : facts_)
        checked.push_back({facts.signature, facts.damagedPacketNumbers, facts.streams});
    LosslessJoinReader reader(std::move(paths), job_.video, LosslessJoinReader::kDefaultAhead, std::move(checked));
    for (size_t i = 0; i < job_.items.size(); ++i) {
        if (stopRequested.load(std::memory_order_relaxed))
            return;
        try {
            copyItem(i, reader, stopRequested);
        } catch (const EncoderError &error) {
            // Whatever went wrong with a file's packets is said of the file, by its name.
            const QString fileName = QFileInfo(job_.items[i].path).fileName();
            if (error.description().contains(fileName) || error.number() == ErrorOutputFailed)
                throw error.aboutItem(int(i));
            // Bad data inside a file is damage; a file gone or unreadable keeps the reader's error.
            throw EncoderError(error.number() == AVERROR_INVALIDDATA ? ErrorItemDamaged : error.number(),
                               QStringLiteral("%1: %2").arg(fileName, error.description()))
                .aboutItem(int(i));
        }
    }
}

void LosslessJoinCopier::checkSeam(const LosslessJoinSource &input, const std::deque<PacketPtr> &pending) const
{
    const AVPacket *firstVideo = nullptr;
    const AVPacket *firstAudio = nullptr;
    bool waitForKey = false; // the pictures the copy leaves out with a damaged one
    for (const PacketPtr &packet : pending) {
        if (input.isVideo(*packet) && !firstVideo) {
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            waitForKey = (packet->flags & AV_PKT_FLAG_CORRUPT) || (waitForKey && !key);
            if (!waitForKey)
                firstVideo = packet.get();
        }
        if (input.isAudio(*packet) && !firstAudio && !(packet->flags & AV_PKT_FLAG_CORRUPT) && !input.format.isDamagedAudio(*packet))
            firstAudio = packet.get();
    }
    // The file was checked; one changed since must still join without a decoding error.
    const QString reason = LosslessJoinCheck::SeamRefusal(input.format, input.audioParameters.get(), firstVideo, firstAudio,
                                                          audioTail_, input.fileName, previousFileName_);
    if (!reason.isEmpty())
        throw EncoderError(ErrorLosslessSeam, reason);
}

void LosslessJoinCopier::copyItem(size_t index, LosslessJoinReader &reader, const std::atomic<bool> &stopRequested)
{
    const std::shared_ptr<const LosslessJoinSource> source = reader.nextFile();
    const LosslessJoinSource &input = *source;
    // Checked when the join was set up; a file replaced since must not spoil the output.
    QString reason = input.format.unfitReason(input.fileName, job_.video);
    if (reason.isEmpty())
        reason = input.format.mismatchReason(input.fileName, first_, job_.video);
    if (!reason.isEmpty())
        throw EncoderError(ErrorNotLossless, reason);
    if (input.videoIndex >= 0 && input.format.videoBitRate != first_.videoBitRate)
        sameVideoBitRate_ = false;

    // Read ahead to the first packet of every copied stream: the earliest time stamp among them
    // is where the file starts.
    std::deque<PacketPtr> pending;
    bool audioFound = input.audioIndex < 0;
    bool videoFound = input.videoIndex < 0;
    while ((!audioFound || !videoFound) && pending.size() < kLookAheadPackets) {
        PacketPtr packet;
        if (!reader.next(packet))
            break;
        (input.isVideo(*packet) ? videoFound : audioFound) = true;
        pending.push_back(std::move(packet));
    }
    ItemProgress item;
    std::optional<int64_t> videoOrigin;
    std::optional<int64_t> audioOrigin;
    for (const PacketPtr &packet : pending) {
        if (packet->flags & AV_PKT_FLAG_CORRUPT)
            continue;
        // A file of today's containers starts where it is first shown and heard: the earliest
        // picture's presentation, the first sample after the priming that its header skips.
        int64_t time = ownClocks() ? packet->pts : packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (time == AV_NOPTS_VALUE)
            continue;
        int64_t units = av_rescale_q(time, input.timeBaseOf(*packet), kHundredNanoseconds);
        if (ownClocks() && input.isAudio(*packet)) {
            if (audioOrigin)
                continue;
            size_t size = 0;
            const uint8_t *skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            if (skip && size >= 4 && input.format.sampleRate > 0)
                units += av_rescale(AV_RL32(skip), kHundredNanoseconds.den, input.format.sampleRate);
        }
        std::optional<int64_t> &origin = input.isVideo(*packet) ? videoOrigin : audioOrigin;
        origin = origin ? std::min(*origin, units) : units;
    }
    // Clips are laid out by their pictures: each file's first picture follows the last one of
    // the file before, and its sound keeps its own distance to its pictures.
    if (videoOrigin && (ownClocks() || !audioOrigin))
        item.origin = *videoOrigin;
    else if (videoOrigin && audioOrigin)
        item.origin = std::min(*videoOrigin, *audioOrigin);
    else
        item.origin = audioOrigin.value_or(0);
    if (ownClocks() && audioOrigin)
        item.audioLead = *audioOrigin - item.origin;
    if (index > 0)
        checkSeam(input, pending);
    // The Matroska muxer takes no time before zero: sound (an Opus pre-roll) that starts before
    // the first picture would have it move every stream later, away from the chapters. So the
    // whole starts that much later itself.
    if (index == 0 && container_->trims == OutputContainer::Trims::PerBlock && audioOut_) {
        const int64_t allowed = 0;
        for (const PacketPtr &packet : pending) {
            if (!input.isAudio(*packet) || packet->pts == AV_NOPTS_VALUE)
                continue;
            const int64_t at = av_rescale_q(packet->pts, input.timeBaseOf(*packet), kHundredNanoseconds) - item.origin;
            offset_ = std::max(offset_, allowed - at);
        }
    }

    if (!container_->chaptersInFront())
        out_->markItemStart(index, offset_);
    currentItem_ = index;
    if (flac_)
        flac_->startFile(input.audioParameters.get());

    std::deque<PacketPtr> tail;
    const bool keepTail = input.audioIndex >= 0 && input.format.usesBitReservoir();
    bool waitForKey = false; // pictures after a damaged one, up to the next key frame, are left out too
    double readSeconds[2] = {0, 0}; // audio, video: what the whole packets copied last
    PacketPtr packet;
    for (;;) {
        if (stopRequested.load(std::memory_order_relaxed))
            return;
        if (!pending.empty()) {
            packet = std::move(pending.front());
            pending.pop_front();
        } else if (!reader.next(packet)) {
            break;
        }
        const bool isVideo = input.isVideo(*packet);
        const bool damaged = (packet->flags & AV_PKT_FLAG_CORRUPT) || (!isVideo && input.format.isDamagedAudio(*packet))
            || (isVideo && waitForKey && !(packet->flags & AV_PKT_FLAG_KEY));
        if (isVideo)
            waitForKey = damaged;
        if (damaged) {
            ++item.damagedPackets;
            reader.recycle(std::move(packet));
            continue;
        }
        readSeconds[isVideo ? 1 : 0] += input.format.packetSeconds(*packet, input.timeBaseOf(*packet), isVideo);
        if (!isVideo && keepTail) {
            PacketPtr kept(av_packet_clone(packet.get()));
            if (!kept)
                throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
            tail.push_back(std::move(kept));
            if (tail.size() > LosslessJoinCheck::kSeamTailPackets)
                tail.pop_front();
        }
        // AAC frames in MP4 have their seams decided on as they are laid out.
        if (container_->trims != OutputContainer::Trims::None && !(aac_ && !isVideo))
            keepOnlyOuterTrims(packet.get(), index);
        if (flac_ && !isVideo) {
            PacketPtr renumbered = flac_->renumber(packet.get(), input.fileName);
            writePacket(input, renumbered.get(), item);
        } else {
            writePacket(input, packet.get(), item);
        }
        reader.recycle(std::move(packet));
    }
    offset_ += itemLength(item);
    noteLoss(index, input.fileName, std::max(readSeconds[0], readSeconds[1]), item.damagedPackets);
    audioTail_ = std::move(tail);
    previousFileName_ = input.fileName;
}

void LosslessJoinCopier::noteLoss(size_t index, const QString &fileName, double readSeconds, int damagedPackets)
{
    // The check read the file whole; a copy that gets less (the file cut short or changed while
    // the join runs) fails the join, or with damaged files joined as far as they go is reported.
    if (index >= facts_.size())
        return;
    const LosslessItemFacts &facts = facts_[index];
    const int newlyDamaged = std::max(0, damagedPackets - facts.damagedPackets);
    if (readSeconds >= facts.readSeconds - 0.001 && newlyDamaged == 0)
        return;
    const double promised = facts.promisedSeconds > 0 ? facts.promisedSeconds : facts.readSeconds;
    const LosslessJoinCheck::Loss loss =
        LosslessJoinCheck::LossOf(fileName, int(index), promised, readSeconds, std::max(1, damagedPackets), job_.skipDamaged,
                                  !facts.truncation.isEmpty());
    if (loss.fails)
        throw EncoderError(ErrorItemDamaged, loss.reason);
    if (!loss.reported)
        return;
    // One warning per file: this one says more than the check's.
    for (qsizetype i = 0; i < damageReport_.size(); ++i)
        if (damageReport_[i].item == int(index))
            damageReport_.removeAt(i--);
    damageReport_ << loss.warning;
}

void LosslessJoinCopier::writePacket(const LosslessJoinSource &input, AVPacket *packet, ItemProgress &item)
{
    const AVRational timeBase = input.timeBaseOf(*packet);
    const bool isVideo = input.isVideo(*packet);
    const LosslessJoinFormat &format = input.format;
    const auto units = [timeBase](int64_t time) { return av_rescale_q(time, timeBase, kHundredNanoseconds); };

    if (aac_ && !isVideo) {
        if (!item.audioSeen) {
            item.audioSeen = true;
            const int64_t start = aac_->startFile(*packet, offset_ + item.audioLead, sendAac());
            // Sound alone: the file starts where its first sample is heard.
            if (!job_.video)
                out_->markItemStart(currentItem_, start);
        }
        aac_->place(packet, input.audioTimeBase, sendAac());
        item.audioEnd = aac_->end() - offset_;
        return;
    }

    int64_t &lastTime = isVideo ? item.lastVideoTime : item.lastAudioTime;
    int64_t dts = packet->dts != AV_NOPTS_VALUE ? units(packet->dts) : packet->pts != AV_NOPTS_VALUE ? units(packet->pts) : lastTime;
    int64_t pts = packet->pts != AV_NOPTS_VALUE ? units(packet->pts) : dts;
    lastTime = dts;
    dts -= item.origin;
    pts -= item.origin;

    if (ownClocks() && !isVideo) {
        // The file's sound runs on from the previous file's: a later file's pre-roll goes after
        // the previous file's last sample rather than over it.
        if (!item.audioSeen && audioWrittenEnd_ != INT64_MIN)
            item.audioShift = std::max<int64_t>(0, audioWrittenEnd_ - (offset_ + item.audioLead));
        dts += item.audioShift;
        pts += item.audioShift;
    }

    int64_t duration = 0;
    int64_t trimmedEnd = 0; // of the duration, what the file's header says is padding
    if (isVideo) {
        duration = packet->duration > 0 ? units(packet->duration)
            : format.frameRate.num > 0 ? av_rescale_q(1, av_inv_q(format.frameRate), kHundredNanoseconds)
                                       : 40 * kUnitsPerMillisecond;
        item.videoSeen = true;
        item.lastVideo = dts;
        item.videoDuration = duration;
        videoBytes_ += packet->size;
    } else {
        const int frames = format.audioFramesIn(*packet);
        if (!item.audioSeen) {
            item.audioSeen = true;
            item.audioStart = dts;
        }
        item.audioFrames += frames;
        duration = av_rescale(int64_t(frames) * format.audioFrameLength(), kHundredNanoseconds.den, format.sampleRate);
        if (ownClocks() && packet->duration > 0)
            duration = units(packet->duration);
        size_t size = 0;
        const uint8_t *trim = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
        if (ownClocks() && trim && size >= 8 && format.sampleRate > 0)
            trimmedEnd = std::min(duration, av_rescale(AV_RL32(trim + 4), kHundredNanoseconds.den, format.sampleRate));
    }
    if (ownClocks()) {
        (isVideo ? item.videoEnd : item.audioEnd) = std::max(isVideo ? item.videoEnd : item.audioEnd, pts + duration - trimmedEnd);
        if (!isVideo)
            audioWrittenEnd_ = std::max(audioWrittenEnd_, offset_ + pts + duration - trimmedEnd);
    }

    // In the stream's own unit (ASF's millisecond, an MP4 or Matroska track's clock), rounded once.
    AVStream *out = isVideo ? videoOut_ : audioOut_;
    const auto toOut = [out](int64_t time) {
        return av_rescale_q_rnd(time, kHundredNanoseconds, out->time_base, AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    };
    int64_t &lastDts = isVideo ? lastVideoDts_ : lastAudioDts_;
    int64_t outDts = toOut(offset_ + dts);
    int64_t outPts = toOut(offset_ + pts);
    const int64_t outEnd = toOut(offset_ + pts + duration);
    // The writer needs rising time stamps in each stream; whole milliseconds can tie.
    if (outDts <= lastDts)
        outDts = lastDts + 1;
    outPts = std::max(outPts, outDts);
    lastDts = outDts;

    packet->stream_index = out->index;
    packet->dts = outDts;
    packet->pts = outPts;
    // Matroska keeps presentation times only; its reader guesses the decoding order, so the
    // writer is left to work it out again from the reordering delay.
    if (container_->presentationTimesOnly && isVideo) {
        packet->dts = AV_NOPTS_VALUE;
        packet->pts = toOut(offset_ + pts);
    }
    packet->duration = std::max<int64_t>(0, outEnd - outPts);
    packet->pos = -1;
    send(packet, offset_ + pts + duration - trimmedEnd);
}

void LosslessJoinCopier::send(AVPacket *packet, int64_t end)
{
    // The writer gets its own reference, so the data is freed where it was made, by the reader.
    const int referred = av_packet_ref(muxPacket_.get(), packet);
    if (referred < 0)
        throw FfmpegError(referred, QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
    if (flac_) {
        // One frame is held back: the last one takes the final STREAMINFO to the muxer.
        flac_->hold(muxPacket_.get(), writeToMuxer());
    } else {
        out_->write(muxPacket_.get());
    }

    writtenEnd_ = std::max(writtenEnd_, end);
    const int64_t bytes = out_->bytesWritten();
    const double seconds = double(writtenEnd_) / kHundredNanoseconds.den;
    bytesWritten_.store(bytes, std::memory_order_relaxed);
    secondsWritten_.store(seconds, std::memory_order_relaxed);
    if (progress_)
        progress_(bytes, seconds);
}

AacFrameLayout::Send LosslessJoinCopier::sendAac()
{
    return [this](AVPacket *packet, int64_t end) { send(packet, end); };
}

FlacStreamJoin::Write LosslessJoinCopier::writeToMuxer()
{
    return [this](AVPacket *packet) { out_->write(packet); };
}

void LosslessJoinCopier::keepOnlyOuterTrims(AVPacket *packet, size_t index) const
{
    // The reader marks each file's encoder delay (or AAC/Opus priming) and end padding on its
    // first and last packets; the output's one header takes the first file's delay and the last
    // file's padding from them, so the marks of the files in between (which stay at the seams)
    // must not reach it.
    size_t size = 0;
    uint8_t *trim = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!trim || size < 8)
        return;
    if (index > 0)
        AV_WL32(trim, 0);       // a delay after the first file's
    // Matroska keeps each block's padding to be left out (DiscardPadding), so every file's stays.
    if (index + 1 < job_.items.size() && container_->trims != OutputContainer::Trims::PerBlock)
        AV_WL32(trim + 4, 0);   // padding before the last file's
}

int64_t LosslessJoinCopier::itemLength(const ItemProgress &item) const
{
    // An MP4 file lasts until its last picture and its sound have ended.
    // A clip of today's containers lasts until its last picture ends (the next one's first
    // picture follows it); sound alone until its sound ends.
    if (ownClocks())
        return item.videoSeen ? item.videoEnd : item.audioSeen ? item.audioEnd : 0;
    // Audio runs on without a gap: the next file starts after this one's last decoded frame.
    // The video's last picture must still come before the next file's first picture.
    if (item.audioSeen) {
        const int64_t audioEnd = item.audioStart
            + av_rescale(item.audioFrames * first_.audioFrameLength(), kHundredNanoseconds.den, first_.sampleRate);
        return item.videoSeen ? std::max(audioEnd, item.lastVideo + kUnitsPerMillisecond) : audioEnd;
    }
    return item.videoSeen ? item.lastVideo + item.videoDuration : 0;
}

void LosslessJoinCopier::finish()
{
    if (!out_)
        return;
    // Each chapter ends where the next begins; files never reached (after a stop) sit at the end.
    // (An MP3 file's chapters were written in front, from the counted frames.)
    const int64_t total = std::max(offset_, writtenEnd_);
    if (flac_)
        flac_->finish(writeToMuxer());
    if (aac_)
        aac_->finish(sendAac());

    // The header's bit rate is the streams' sum. The audio's is the codec's own (the decoder
    // depends on it); the video's is what every file declares, else what was copied. The
    // trailer rewrites the header from these fields, in the same size.
    if (videoOut_ && (!sameVideoBitRate_ || videoOut_->codecpar->bit_rate <= 0) && total > 0)
        videoOut_->codecpar->bit_rate = av_rescale(videoBytes_ * 8, kHundredNanoseconds.den, total);

    out_->finish(total);
    out_.reset();
}

QList<JoinWarning> LosslessJoinCopier::damageReport() const
{
    return damageReport_;
}

void LosslessJoinCopier::abandon()
{
    if (out_)
        out_->abandon();
    out_.reset();
}
