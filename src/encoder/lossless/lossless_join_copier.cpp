#include "lossless_join_copier.h"

#include "audio_seam_trial.h"
#include "chapter_comments.h"
#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "lossless_join_check.h"
#include "lossless_join_input.h"
#include "lossless_join_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace {

// ASF's own unit (100 ns) for every position, so that no rounding piles up from file to file;
// packets get whole milliseconds, the unit of ASF payload time stamps.
constexpr AVRational kHundredNanoseconds{1, 10000000};
constexpr AVRational kMilliseconds{1, 1000};
constexpr int64_t kUnitsPerMillisecond = 10000;

// Enough of the previous file's end for the decoder to be where it is in the joined output.
constexpr size_t kSeamTailPackets = 3;
// How far a file is read ahead for the first packet of each of its streams.
constexpr size_t kLookAheadPackets = 512;


} // namespace

LosslessJoinCopier::LosslessJoinCopier(LosslessJoinJob job) : job_(std::move(job)), muxPacket_(MakePacket()), heldFlac_(MakePacket())
{
    if (job_.items.empty())
        throw EncoderError(ErrorNoSources, QCoreApplication::translate("LosslessJoinCopier", "There is nothing to join."));
    if (!muxPacket_ || !heldFlac_)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
}

LosslessJoinCopier::~LosslessJoinCopier() = default;

bool LosslessJoinCopier::checkInputs(const std::atomic<bool> &stopRequested, const CheckProgress &progress)
{
    const int total = int(job_.items.size());
    sharedTags_ = SharedTags();
    inputSeconds_ = 0;
    for (int i = 0; i < total; ++i) {
        if (stopRequested.load(std::memory_order_relaxed))
            return false;
        try {
            const QString &path = job_.items[size_t(i)].path;
            if (const QString problem = LosslessJoinCheck::SourceProblem(path); !problem.isEmpty())
                throw EncoderError(ErrorNotLossless, problem);
            LosslessJoinInput input(path, job_.video);
            const LosslessJoinFormat &format = input.format();
            QString reason = format.unfitReason(input.fileName(), job_.video);
            if (reason.isEmpty() && i > 0)
                reason = format.mismatchReason(input.fileName(), first_, job_.video);
            if (!reason.isEmpty() && i == 1) {
                QStringList paths;
                for (const JoinItem &item : job_.items)
                    paths << item.path;
                const QString oddFirst = LosslessJoinCheck::FirstItemAtFault(paths, first_, QFileInfo(job_.items.front().path).fileName(),
                                                                            format, job_.video, &stopRequested);
                if (!oddFirst.isEmpty())
                    throw EncoderError(ErrorNotLossless, oddFirst).aboutItem(0);
            }
            if (!reason.isEmpty())
                throw EncoderError(ErrorNotLossless, reason);
            inputSeconds_ += input.durationSeconds();
            sharedTags_.add(input.tags());
            if (i == 0) {
                first_ = format;
                for (const AVStream *stream : {input.audio(), input.video()}) {
                    if (!stream)
                        continue;
                    ParametersPtr parameters(avcodec_parameters_alloc());
                    if (!parameters || avcodec_parameters_copy(parameters.get(), stream->codecpar) < 0)
                        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
                    (stream == input.audio() ? audioParameters_ : videoParameters_) = std::move(parameters);
                }
                if (input.video()) {
                    videoAspect_ = input.video()->sample_aspect_ratio;
                    videoTimeBase_ = input.video()->time_base;
                }
                if (input.audio())
                    audioTimeBase_ = input.audio()->time_base;
            } else if (input.video() && format.videoBitRate != first_.videoBitRate) {
                sameVideoBitRate_ = false;
            }
            const QString container = first_.outputContainer(job_.video);
            if (container == QLatin1String("mp3") || container == QLatin1String("flac"))
                countSamples(input, i, stopRequested);
            // Chapters are named after the file's title where it has one, as in the other
            // outputs of today's formats (an ASF marker keeps the file's name).
            if (container != QLatin1String("asf") && !input.tags().title.isEmpty())
                job_.items[size_t(i)].chapterTitle = input.tags().title;
        } catch (const EncoderError &error) {
            throw error.aboutItem(i);
        }
        if (progress)
            progress(i + 1, total);
    }
    checked_ = true;
    return true;
}

void LosslessJoinCopier::countSamples(LosslessJoinInput &input, int index, const std::atomic<bool> &stopRequested)
{
    // An MP3 or FLAC file's chapters go in its tags, in front of the frames: each file's length
    // is counted now, frame by frame, so that they are exact.
    PacketPtr packet = MakePacket();
    if (!packet)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot be set up"));
    int64_t samples = 0;
    bool firstPacket = true;
    while (!stopRequested.load(std::memory_order_relaxed) && input.read(packet.get())) {
        if (input.audio() && packet->stream_index == input.audio()->index) {
            if (firstPacket && index > 0 && input.format().takesBitsFromBefore(*packet))
                throw EncoderError(ErrorNotLossless, LosslessJoinCheck::CutStartReason(input.fileName()));
            if (firstPacket && index == 0) {
                // The encoder's delay in front, which the output's header tells players to skip.
                size_t size = 0;
                const uint8_t *skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                if (skip && size >= 4)
                    mp3Delay_ = AV_RL32(skip);
            }
            firstPacket = false;
            samples += int64_t(first_.audioFramesIn(*packet)) * first_.audioFrameLength();
        }
        av_packet_unref(packet.get());
    }
    if (itemSamples_.size() <= size_t(index))
        itemSamples_.resize(size_t(index) + 1);
    itemSamples_[size_t(index)] = samples;
    // Frames numbered by sample past 31 bits are within the format, but FFmpeg's reader, and the
    // players built on it, cannot read them.
    int64_t total = 0;
    for (const int64_t each : itemSamples_)
        total += each;
    if (first_.outputContainer(job_.video) == QLatin1String("flac") && total >= (int64_t(1) << 31))
        throw EncoderError(ErrorNotLossless,
                           QCoreApplication::translate("LosslessJoinCopier", "%1: with it the FLAC files last more than %2 hours, longer than players read a joined FLAC file")
                               .arg(input.fileName())
                               .arg((int64_t(1) << 31) / 3600 / std::max(1, first_.sampleRate)));
}

void LosslessJoinCopier::open(AVIOContext *io, const MediaTags &tags, const QString &writtenPath)
{
    if (!checked_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("LosslessJoinCopier", "The files of the lossless join were not checked."));
    const QByteArray container = first_.outputContainer(job_.video).toLatin1();
    mp3_ = container == "mp3";
    // Today's containers: each track on the first file's clock, chapters at the end.
    ownClocks_ = container == "mp4" || container == "ipod" || container == "matroska" || container == "webm";
    matroska_ = container == "matroska" || container == "webm";
    flac_ = container == "flac";
    if (flac_ && !FlacStreamInfo::Read(audioParameters_->extradata, audioParameters_->extradata_size, flacInfo_))
        throw EncoderError(ErrorNotLossless, QCoreApplication::translate("LosslessJoinCopier", "%1: the FLAC stream has no STREAMINFO")
                                                 .arg(QFileInfo(job_.items.front().path).fileName()));
    if (flac_)
        digest_ = std::make_unique<FlacAudioDigest>(flacInfo_.bitsPerSample);
    muxer_ = std::make_unique<OutputMuxer>(io, job_.outputPath, container.constData(), writtenPath);

    // Video first, as Windows Media files have it.
    for (AVCodecParameters *parameters : {videoParameters_.get(), audioParameters_.get()}) {
        if (!parameters)
            continue;
        AVStream *stream = muxer_->addStream(parameters);
        // ASF counts in milliseconds; an MP4 track keeps the first file's own clock.
        stream->time_base = kMilliseconds;
        if (ownClocks_)
            stream->time_base = parameters == videoParameters_.get() ? videoTimeBase_ : audioTimeBase_;
        if (parameters == videoParameters_.get()) {
            stream->sample_aspect_ratio = videoAspect_;
            videoOut_ = stream;
        } else {
            audioOut_ = stream;
        }
    }
    // The MP4 muxer takes its chapters at the end, where their times are known.
    if (!ownClocks_)
        addChapters();
    muxer_->writeHeader(tags);
    bytesWritten_.store(muxer_->bytesWritten(), std::memory_order_relaxed);
}

void LosslessJoinCopier::addChapters()
{
    if (flac_) {
        // Vorbis comments in front, from the counted samples.
        std::vector<QString> titles;
        std::vector<int64_t> starts;
        int64_t start = 0;
        for (size_t i = 0; i < job_.items.size(); ++i) {
            titles.push_back(job_.items[i].chapterTitle);
            starts.push_back(start * 1000 / first_.sampleRate);
            start += i < itemSamples_.size() ? itemSamples_[i] : 0;
        }
        AddChapterComments(&muxer_->context()->metadata, titles, starts);
        return;
    }
    if (mp3_) {
        // In the tag in front, from the counted frames; players skip the first file's delay.
        int64_t start = 0;
        std::vector<AVChapter *> chapters;
        for (size_t i = 0; i < job_.items.size(); ++i) {
            AVChapter *chapter = muxer_->addChapter(int(i), first_.sampleRate, job_.items[i].chapterTitle);
            chapter->start = std::max<int64_t>(0, start - (i > 0 ? mp3Delay_ : 0));
            start += i < itemSamples_.size() ? itemSamples_[i] : 0;
            chapters.push_back(chapter);
        }
        const int64_t total = std::max<int64_t>(0, start - mp3Delay_);
        for (size_t i = 0; i < chapters.size(); ++i)
            chapters[i]->end = i + 1 < chapters.size() ? chapters[i + 1]->start : total;
        return;
    }
    // The header that the trailer rewrites must keep its size, so every marker exists from the
    // start; the times are filled in as the files begin.
    for (size_t i = 0; i < job_.items.size(); ++i) {
        muxer_->addChapter(int(i), kHundredNanoseconds.den, job_.items[i].chapterTitle);
    }
}

void LosslessJoinCopier::run(const std::atomic<bool> &stopRequested)
{
    if (!muxer_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("LosslessJoinCopier", "The output of the lossless join was not opened."));
    std::vector<QString> paths;
    for (const JoinItem &item : job_.items)
        paths.push_back(item.path);
    LosslessJoinReader reader(std::move(paths), job_.video);
    for (size_t i = 0; i < job_.items.size(); ++i) {
        if (stopRequested.load(std::memory_order_relaxed))
            return;
        try {
            copyItem(i, reader, stopRequested);
        } catch (const EncoderError &error) {
            throw error.aboutItem(int(i));
        }
    }
}

void LosslessJoinCopier::checkSeam(const LosslessJoinSource &input, const std::deque<PacketPtr> &pending) const
{
    const AVPacket *firstVideo = nullptr;
    const AVPacket *firstAudio = nullptr;
    for (const PacketPtr &packet : pending) {
        if (input.isVideo(*packet) && !firstVideo)
            firstVideo = packet.get();
        if (input.isAudio(*packet) && !firstAudio && !input.format.isDamagedAudio(*packet))
            firstAudio = packet.get();
    }
    // A picture that refers to earlier ones would be decoded from the previous file's.
    if (firstVideo && !(firstVideo->flags & AV_PKT_FLAG_KEY))
        throw EncoderError(ErrorLosslessSeam, LosslessJoinCheck::NoKeyFrameReason(input.fileName));
    if (firstAudio && input.format.takesBitsFromBefore(*firstAudio))
        throw EncoderError(ErrorLosslessSeam, LosslessJoinCheck::CutStartReason(input.fileName));
    if (firstAudio && input.format.usesBitReservoir()) {
        std::vector<const AVPacket *> before;
        for (const PacketPtr &packet : audioTail_)
            before.push_back(packet.get());
        if (!AudioSeamDecodes(input.audioParameters.get(), before, {firstAudio}))
            throw EncoderError(ErrorLosslessSeam, LosslessJoinCheck::SeamReason(input.fileName, previousFileName_));
    }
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
    bool originSet = false;
    for (const PacketPtr &packet : pending) {
        // An MP4 file starts where it is first shown and heard: the earliest picture's
        // presentation, the first sample after the AAC priming that its edit list skips.
        int64_t time = ownClocks_ ? packet->pts : packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (time == AV_NOPTS_VALUE)
            continue;
        int64_t units = av_rescale_q(time, input.timeBaseOf(*packet), kHundredNanoseconds);
        if (ownClocks_ && input.isAudio(*packet)) {
            size_t size = 0;
            const uint8_t *skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            if (skip && size >= 4 && input.format.sampleRate > 0)
                units += av_rescale(AV_RL32(skip), kHundredNanoseconds.den, input.format.sampleRate);
        }
        item.origin = originSet ? std::min(item.origin, units) : units;
        originSet = true;
    }
    if (index > 0)
        checkSeam(input, pending);

    if (ownClocks_)
        itemStarts_.push_back(offset_);
    else if (!mp3_ && !flac_)
        muxer_->context()->chapters[index]->start = offset_;
    itemsStarted_ = index + 1;
    if (flac_)
        digest_->startFile(input.audioParameters.get());

    std::deque<PacketPtr> tail;
    const bool keepTail = input.audioIndex >= 0 && input.format.usesBitReservoir();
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
        if (input.isAudio(*packet) && keepTail && !input.format.isDamagedAudio(*packet)) {
            PacketPtr kept(av_packet_clone(packet.get()));
            if (!kept)
                throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
            tail.push_back(std::move(kept));
            if (tail.size() > kSeamTailPackets)
                tail.pop_front();
        }
        if (mp3_ || ownClocks_)
            keepOnlyOuterTrims(packet.get(), index);
        if (flac_ && input.isAudio(*packet)) {
            PacketPtr renumbered = renumberFlacFrame(input, packet.get());
            writePacket(input, renumbered.get(), item);
        } else {
            writePacket(input, packet.get(), item);
        }
        reader.recycle(std::move(packet));
    }
    offset_ += itemLength(item);
    if (item.damagedPackets > 0) {
        JoinWarning warning;
        warning.kind = JoinWarning::Kind::DamagedPackets;
        warning.item = int(index);
        warning.amount = item.damagedPackets;
        warning.description =
            item.damagedPackets == 1
            ? QCoreApplication::translate("LosslessJoinCopier", "1 damaged packet in '%1' was skipped").arg(input.fileName)
            : QCoreApplication::translate("LosslessJoinCopier", "%1 damaged packets in '%2' were skipped")
                  .arg(item.damagedPackets)
                  .arg(input.fileName);
        damageReport_ << warning;
    }
    audioTail_ = std::move(tail);
    previousFileName_ = input.fileName;
}

void LosslessJoinCopier::writePacket(const LosslessJoinSource &input, AVPacket *packet, ItemProgress &item)
{
    const AVRational timeBase = input.timeBaseOf(*packet);
    const bool isVideo = input.isVideo(*packet);
    const LosslessJoinFormat &format = input.format;
    const auto units = [timeBase](int64_t time) { return av_rescale_q(time, timeBase, kHundredNanoseconds); };

    int64_t &lastTime = isVideo ? item.lastVideoTime : item.lastAudioTime;
    int64_t dts = packet->dts != AV_NOPTS_VALUE ? units(packet->dts) : packet->pts != AV_NOPTS_VALUE ? units(packet->pts) : lastTime;
    int64_t pts = packet->pts != AV_NOPTS_VALUE ? units(packet->pts) : dts;
    lastTime = dts;
    dts -= item.origin;
    pts -= item.origin;

    if (ownClocks_ && !isVideo) {
        // The file's audio runs on from the previous file's: its priming frame, which only the
        // first file's edit list can hide, goes after the previous file's last frame rather than
        // over it; so the file's sound may start up to a frame after its pictures.
        if (!item.audioSeen && audioWrittenEnd_ != INT64_MIN)
            item.audioShift = std::max<int64_t>(0, audioWrittenEnd_ - (offset_ + dts));
        dts += item.audioShift;
        pts += item.audioShift;
    }

    int64_t duration = 0;
    if (isVideo) {
        duration = packet->duration > 0 ? units(packet->duration)
            : format.frameRate.num > 0 ? av_rescale_q(1, av_inv_q(format.frameRate), kHundredNanoseconds)
                                       : 40 * kUnitsPerMillisecond;
        item.videoSeen = true;
        item.lastVideo = dts;
        item.videoDuration = duration;
        videoBytes_ += packet->size;
    } else {
        if (format.isDamagedAudio(*packet)) {
            ++item.damagedPackets;
            return;
        }
        const int frames = format.audioFramesIn(*packet);
        if (!item.audioSeen) {
            item.audioSeen = true;
            item.audioStart = dts;
        }
        item.audioFrames += frames;
        duration = av_rescale(int64_t(frames) * format.audioFrameLength(), kHundredNanoseconds.den, format.sampleRate);
        // An MP4 file's last AAC frame lasts only to the file's end.
        if (ownClocks_ && packet->duration > 0)
            duration = units(packet->duration);
    }
    if (ownClocks_) {
        (isVideo ? item.videoEnd : item.audioEnd) = std::max(isVideo ? item.videoEnd : item.audioEnd, pts + duration);
        if (!isVideo)
            audioWrittenEnd_ = audioWrittenEnd_ == INT64_MIN ? offset_ + pts + duration : std::max(audioWrittenEnd_, offset_ + pts + duration);
    }

    // In the stream's own unit (ASF's millisecond, an MP4 track's clock), rounded once.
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
    if (matroska_ && isVideo) {
        packet->dts = AV_NOPTS_VALUE;
        packet->pts = toOut(offset_ + pts);
    }
    packet->duration = std::max<int64_t>(0, outEnd - outPts);
    packet->pos = -1;
    // The writer gets its own reference, so the data is freed where it was made, by the reader.
    const int referred = av_packet_ref(muxPacket_.get(), packet);
    if (referred < 0)
        throw FfmpegError(referred, QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
    if (flac_) {
        // One frame is held back: the last one takes the final STREAMINFO to the muxer.
        if (heldFlac_->data)
            writeFlacFrame(heldFlac_.get(), false);
        av_packet_move_ref(heldFlac_.get(), muxPacket_.get());
    } else {
        muxer_->write(muxPacket_.get());
    }

    writtenEnd_ = std::max(writtenEnd_, offset_ + pts + duration);
    const int64_t bytes = muxer_->bytesWritten();
    const double seconds = double(writtenEnd_) / kHundredNanoseconds.den;
    bytesWritten_.store(bytes, std::memory_order_relaxed);
    secondsWritten_.store(seconds, std::memory_order_relaxed);
    if (progress_)
        progress_(bytes, seconds);
}

PacketPtr LosslessJoinCopier::renumberFlacFrame(const LosslessJoinSource &input, AVPacket *packet)
{
    digest_->add(packet);
    const QByteArray frame = RenumberFlacFrame(packet->data, packet->size, flacNext_);
    PacketPtr renumbered = MakePacket();
    if (frame.isEmpty())
        throw EncoderError(ErrorNotLossless, QCoreApplication::translate("LosslessJoinCopier", "%1: a FLAC frame cannot be read")
                                                 .arg(input.fileName));
    if (!renumbered || av_new_packet(renumbered.get(), int(frame.size())) < 0 || av_packet_copy_props(renumbered.get(), packet) < 0)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
    std::memcpy(renumbered->data, frame.constData(), size_t(frame.size()));
    flacNext_ += FlacBlockSize(packet->data, packet->size);
    return renumbered;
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
    if (index + 1 < job_.items.size())
        AV_WL32(trim + 4, 0);   // padding before the last file's
}

void LosslessJoinCopier::writeFlacFrame(AVPacket *packet, bool last)
{
    // The smallest block leaves out the stream's last one, which may be short.
    const int blockSize = FlacBlockSize(packet->data, packet->size);
    if (!last)
        flacMinBlock_ = flacMinBlock_ ? std::min(flacMinBlock_, blockSize) : blockSize;
    flacMaxBlock_ = std::max(flacMaxBlock_, blockSize);
    flacMinFrame_ = flacMinFrame_ ? std::min(flacMinFrame_, packet->size) : packet->size;
    flacMaxFrame_ = std::max(flacMaxFrame_, packet->size);
    if (last) {
        FlacStreamInfo info = flacInfo_;
        info.minBlockSize = flacMinBlock_ ? flacMinBlock_ : blockSize;
        info.maxBlockSize = flacMaxBlock_;
        info.minFrameSize = flacMinFrame_;
        info.maxFrameSize = flacMaxFrame_;
        info.totalSamples = flacNext_;
        info.md5 = digest_->result();
        const QByteArray bytes = info.bytes();
        uint8_t *side = av_packet_new_side_data(packet, AV_PKT_DATA_NEW_EXTRADATA, size_t(bytes.size()));
        if (!side)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCopier", "The lossless join cannot go on"));
        std::memcpy(side, bytes.constData(), size_t(bytes.size()));
    }
    muxer_->write(packet);
}

int64_t LosslessJoinCopier::itemLength(const ItemProgress &item) const
{
    // An MP4 file lasts until its last picture and its sound have ended.
    if (ownClocks_)
        return std::max(item.videoSeen ? item.videoEnd : 0, item.audioSeen ? item.audioEnd : 0);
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
    if (!muxer_)
        return;
    AVFormatContext *output = muxer_->context();
    // Each marker ends where the next begins; files never reached (after a stop) sit at the end.
    // (An MP3 file's chapters were written in front, from the counted frames.)
    const int64_t total = std::max(offset_, writtenEnd_);
    if (flac_ && heldFlac_->data)
        writeFlacFrame(heldFlac_.get(), true);
    if (ownClocks_) {
        for (size_t i = 0; i < job_.items.size(); ++i) {
            AVChapter *chapter = muxer_->addChapter(int(i), kHundredNanoseconds.den, job_.items[i].chapterTitle);
            chapter->start = i < itemStarts_.size() ? itemStarts_[i] : std::max(offset_, writtenEnd_);
        }
    }
    for (unsigned i = 0; i < output->nb_chapters && !mp3_; ++i)
        if (i >= itemsStarted_)
            output->chapters[i]->start = total;
    for (unsigned i = 0; i < output->nb_chapters && !mp3_; ++i)
        output->chapters[i]->end = i + 1 < output->nb_chapters ? output->chapters[i + 1]->start : total;

    // The header's bit rate is the streams' sum. The audio's is the codec's own (the decoder
    // depends on it); the video's is what every file declares, else what was copied. The
    // trailer rewrites the header from these fields, in the same size.
    if (videoOut_ && (!sameVideoBitRate_ || videoOut_->codecpar->bit_rate <= 0) && total > 0)
        videoOut_->codecpar->bit_rate = av_rescale(videoBytes_ * 8, kHundredNanoseconds.den, total);

    muxer_->finish();
    muxer_.reset();
}

QList<JoinWarning> LosslessJoinCopier::damageReport() const
{
    return damageReport_;
}

void LosslessJoinCopier::abandon()
{
    muxer_.reset();
}
