#include "lossless_join_check.h"

#include <QCoreApplication>

#include "write_target.h"

#include "asf_file_facts.h"
#include "audio_seam_trial.h"
#include "container_extent.h"
#include "item_loss.h"
#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "lossless_join_input.h"
#include "ordered_reading_pool.h"
#include "packet_check.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <optional>
#include <QScopeGuard>
#include <exception>

namespace {

LosslessJoinVerdict Refusal(int item, const QString &reason)
{
    LosslessJoinVerdict verdict;
    verdict.item = item;
    verdict.reason = reason;
    return verdict;
}

LosslessJoinVerdict Stopped()
{
    LosslessJoinVerdict verdict;
    verdict.stopped = true;
    return verdict;
}

bool StopRequested(const std::atomic<bool> *stopRequested)
{
    return stopRequested && stopRequested->load(std::memory_order_relaxed);
}

// The format of a file that fits on its own; nothing when it cannot be read or does not fit.
std::optional<LosslessJoinFormat> FormatOf(const QString &path, bool video)
{
    if (!LosslessJoinCheck::SourceProblem(path).isEmpty())
        return std::nullopt;
    try {
        const LosslessJoinInput input(path, video);
        if (!input.format().unfitReason(QString(), video).isEmpty())
            return std::nullopt;
        return input.format();
    } catch (const EncoderError &) {
        return std::nullopt;
    }
}

} // namespace

QString LosslessJoinCheck::OutputContainerOf(const QString &firstPath, bool video)
{
    const std::optional<LosslessJoinFormat> format = FormatOf(firstPath, video);
    return format ? format->outputContainer(video) : QString();
}

QString LosslessJoinCheck::SeamRefusal(const LosslessJoinFormat &format, const AVCodecParameters *audio,
                                       const AVPacket *firstVideo, const AVPacket *firstAudio,
                                       const std::deque<PacketPtr> &previousTail, const QString &fileName,
                                       const QString &previousFileName)
{
    // A picture that refers to earlier ones would be decoded from the previous file's.
    if (firstVideo && !(firstVideo->flags & AV_PKT_FLAG_KEY))
        return QCoreApplication::translate("LosslessJoinCheck", "%1: the video does not start with a key frame").arg(fileName);
    if (firstAudio && format.takesBitsFromBefore(*firstAudio))
        return QCoreApplication::translate("LosslessJoinCheck",
                                           "%1: its first frame takes bits from before the file's start (it was cut from a longer file)")
            .arg(fileName);
    if (firstAudio && audio && format.usesBitReservoir()) {
        std::vector<const AVPacket *> before;
        for (const PacketPtr &kept : previousTail)
            before.push_back(kept.get());
        if (!AudioSeamDecodes(audio, before, {firstAudio}))
            return QCoreApplication::translate("LosslessJoinCheck", "%1: its audio does not decode after the end of %2")
                .arg(fileName, previousFileName);
    }
    return {};
}

QString LosslessJoinCheck::SourceProblem(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    if (const std::optional<QString> problem = ReadSourceProblem(path))
        return QCoreApplication::translate("LosslessJoinCheck", "%1: %2, not a file").arg(fileName, *problem);
    // FFmpeg reads past a damaged header or data without a word; copied, the file would bring
    // less than it says, or nothing.
    const AsfFileFacts facts = AsfFileFacts::Read(path);
    if (!facts.damage.isEmpty())
        return QCoreApplication::translate("LosslessJoinCheck", "%1: the file is damaged (%2)").arg(fileName, facts.damage);
    return {};
}

QString LosslessJoinCheck::FirstItemAtFault(const QStringList &paths, const LosslessJoinFormat &first,
                                            const QString &firstName, const LosslessJoinFormat &second, bool video,
                                            const std::atomic<bool> *stopRequested)
{
    // When the second item differs from the first but the third agrees with the second, the odd
    // one out is the first (damaged, say).
    if (paths.size() < 3 || StopRequested(stopRequested))
        return {};
    const std::optional<LosslessJoinFormat> third = FormatOf(paths.at(2), video);
    if (!third || !third->mismatchReason(QString(), second, video).isEmpty()
        || third->mismatchReason(QString(), first, video).isEmpty())
        return {};
    return first.mismatchReason(firstName, second, video, LosslessJoinFormat::Against::ItemsAfter);
}

QString LosslessJoinCheck::UnreadableReason(const QString &fileName, int errorNumber, const QString &description)
{
    if (errorNumber < 0)
        return QCoreApplication::translate("LosslessJoinCheck", "%1: cannot be read (%2)").arg(fileName, FfmpegErrorText(errorNumber));
    return QStringLiteral("%1: %2").arg(fileName, description);
}

namespace {

// One file read whole, as the copy reads it. Files are read on several threads at once; what
// depends on the file before (the seam) is judged afterwards, in list order.
struct Reading
{
    std::optional<LosslessJoinFormat> format;
    QString problem; // why the file cannot be read as it is, or does not fit on its own
    LosslessItemFacts facts;
    bool stopped = false;
    std::exception_ptr error; // what opening or reading it threw
    std::deque<PacketPtr> tail; // its last audio packets, for the next seam's trial
    // Its first whole picture and audio packet, for the seam with the file before.
    PacketPtr firstVideo;
    PacketPtr firstAudio;
    bool videoFirst = false;
};

PacketPtr Clone(const AVPacket &packet)
{
    PacketPtr copy(av_packet_clone(&packet));
    if (!copy)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCheck", "The check cannot go on"));
    return copy;
}

template <typename ShouldStop>
void ReadWhole(LosslessJoinInput &input, Reading &reading, const ShouldStop &shouldStop)
{
    const LosslessJoinFormat &format = input.format();
    AVStream *audio = input.audio();
    AVStream *video = input.video();
    PacketCheck audioCheck(format, audio ? audio->codecpar : nullptr, false);
    PacketCheck videoCheck(format, video ? video->codecpar : nullptr, true);
    const bool trialSeam = audio && format.usesBitReservoir();
    bool waitForKey = false; // pictures after a damaged one, up to the next key frame, are lost too
    double audioSeconds = 0;
    double videoSeconds = 0;
    reading.facts.promisedSeconds = input.durationSeconds();
    reading.facts.tags = input.tags();
    reading.facts.cover = input.coverArt();
    reading.facts.truncation = TruncationOf(input.path());
    int64_t packetNumber = -1;
    PacketPtr packet = MakePacket();
    if (!packet)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCheck", "Checking \"%1\" failed").arg(input.path()));
    while (input.read(packet.get())) {
        if (shouldStop()) {
            reading.stopped = true;
            return;
        }
        const bool isVideo = video && packet->stream_index == video->index;
        const AVStream *stream = isVideo ? video : audio;
        ++packetNumber;
        const bool checkFails = (isVideo ? videoCheck : audioCheck).damaged(*packet);
        if (checkFails)
            reading.facts.damagedPacketNumbers.push_back(packetNumber);
        if (isVideo) {
            // A damaged picture (and those that depend on it) is left out; the first one copied
            // starts the file's pictures.
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            if (checkFails || (waitForKey && !key)) {
                waitForKey = true;
                ++reading.facts.damagedPackets;
            } else {
                if (!reading.firstVideo) {
                    reading.firstVideo = Clone(*packet);
                    reading.videoFirst = !reading.firstAudio;
                }
                waitForKey = false;
                videoSeconds += format.packetSeconds(*packet, stream->time_base, true);
            }
        } else {
            if (format.isDamagedAudio(*packet) || checkFails) {
                ++reading.facts.damagedPackets;
            } else {
                if (!reading.firstAudio) {
                    reading.firstAudio = Clone(*packet);
                    // The encoder's delay in front, which an MP3 output's header tells players to skip.
                    size_t size = 0;
                    const uint8_t *skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                    if (skip && size >= 4)
                        reading.facts.encoderDelay = AV_RL32(skip);
                }
                audioSeconds += format.packetSeconds(*packet, stream->time_base, false);
                if (format.audioFrameLength() > 0)
                    reading.facts.samples += int64_t(format.audioFramesIn(*packet)) * format.audioFrameLength();
                if (trialSeam) {
                    reading.tail.push_back(Clone(*packet));
                    if (reading.tail.size() > LosslessJoinCheck::kSeamTailPackets)
                        reading.tail.pop_front();
                }
            }
        }
        av_packet_unref(packet.get());
    }
    reading.facts.readSeconds = std::max(audioSeconds, videoSeconds);
}

// Opens and reads one file of the list, as far as it can be judged on its own.
Reading ReadItem(const QString &path, bool video, const std::function<bool()> &shouldStop)
{
    Reading reading;
    if (shouldStop()) {
        reading.stopped = true;
        return reading;
    }
    try {
        reading.problem = LosslessJoinCheck::SourceProblem(path);
        if (!reading.problem.isEmpty())
            return reading;
        // Taken before the file is opened: the copy trusts this reading only while the file
        // still has it.
        reading.facts.signature = FileSignature::Of(path);
        LosslessJoinInput input(path, video);
        reading.format = input.format();
        reading.facts.streams = input.streams();
        reading.problem = input.format().unfitReason(input.fileName(), video);
        if (reading.problem.isEmpty())
            ReadWhole(input, reading, shouldStop);
    } catch (...) {
        reading.error = std::current_exception();
    }
    return reading;
}

// Why the file cannot follow the one before at their seam, judged from its first packets in the
// order the file holds them; empty when it can.
QString SeamRefusalOf(const Reading &reading, const std::deque<PacketPtr> &previousTail, const QString &fileName,
                      const QString &previousName)
{
    const AVCodecParameters *audio = reading.facts.streams ? reading.facts.streams->audio.get() : nullptr;
    const auto videoSeam = [&] {
        return reading.firstVideo ? LosslessJoinCheck::SeamRefusal(*reading.format, nullptr, reading.firstVideo.get(), nullptr,
                                                                   previousTail, fileName, previousName)
                                  : QString();
    };
    const auto audioSeam = [&] {
        return reading.firstAudio ? LosslessJoinCheck::SeamRefusal(*reading.format, audio, nullptr, reading.firstAudio.get(),
                                                                   previousTail, fileName, previousName)
                                  : QString();
    };
    const QString first = reading.videoFirst ? videoSeam() : audioSeam();
    return !first.isEmpty() ? first : reading.videoFirst ? audioSeam() : videoSeam();
}

} // namespace

LosslessJoinCheck::Loss LosslessJoinCheck::LossOf(const QString &fileName, int item, double promised, double read,
                                                  int damagedPackets, bool skipDamaged, bool truncated)
{
    ItemLoss::Reading reading;
    reading.fileName = fileName;
    reading.item = item;
    reading.promised = promised;
    reading.read = read;
    reading.damagedPackets = damagedPackets;
    reading.damaged = truncated;
    reading.truncated = truncated;
    const ItemLoss judged = ItemLoss::Judge(reading, skipDamaged);
    Loss loss;
    loss.fails = judged.fails;
    if (judged.fails)
        loss.reason = QCoreApplication::translate("LosslessJoinCheck", "%1: damaged: %2").arg(fileName, judged.what);
    loss.reported = judged.reported;
    loss.warning = judged.warning;
    return loss;
}

QString LosslessJoinCheck::DamageOf(const QString &path, bool video)
{
    try {
        LosslessJoinInput input(path, video);
        Reading reading;
        ReadWhole(input, reading, [] { return false; });
        const Loss loss = LossOf(input.fileName(), 0, reading.facts.promisedSeconds, reading.facts.readSeconds,
                                 reading.facts.damagedPackets, false, !reading.facts.truncation.isEmpty());
        if (loss.fails)
            return loss.reason.mid(input.fileName().size() + 2);
        if (loss.reported && loss.warning.kind == JoinWarning::Kind::SecondsLost)
            return QCoreApplication::translate("LosslessJoinCheck", "damaged: %1 s of its %2 s cannot be read")
                .arg(ItemLoss::SecondsText(loss.warning.amount), ItemLoss::SecondsText(reading.facts.promisedSeconds));
        if (loss.reported && loss.warning.kind == JoinWarning::Kind::DamagedPackets)
            return QCoreApplication::translate("LosslessJoinCheck", "damaged: %n packet(s) cannot be read", nullptr,
                                               reading.facts.damagedPackets);
    } catch (const EncoderError &) {
    }
    return {};
}

LosslessJoinVerdict LosslessJoinCheck::Check(bool video, const QStringList &paths, const std::atomic<bool> *stopRequested,
                                             const Progress &progress, bool skipDamaged)
{
    if (paths.isEmpty())
        return Refusal(-1, QCoreApplication::translate("LosslessJoinCheck", "The list is empty."));

    // Files are read whole on a few cores, a little ahead of the judging, which goes in list
    // order and stops at the first file that does not fit; the files read ahead of it are then
    // left at once.
    std::atomic<bool> abandoned{false};
    const auto shouldStop = [&] { return abandoned.load(std::memory_order_relaxed) || StopRequested(stopRequested); };
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 4);
    OrderedReadingPool<Reading> readings(
        paths, [&](const QString &path) { return ReadItem(path, video, shouldStop); }, workers, 2 * workers);
    const auto abandon = qScopeGuard([&] { abandoned = true; });
    const int count = int(paths.size());
    std::optional<LosslessJoinFormat> first;
    QString firstName;
    std::deque<PacketPtr> previousTail; // the previous file's last audio packets, for the seam trial
    QString previousName;
    std::vector<LosslessItemFacts> items;
    QList<JoinWarning> losses;
    int64_t totalSamples = 0;
    for (int i = 0; i < count; ++i) {
        const QString fileName = QFileInfo(paths.at(i)).fileName();
        try {
            Reading reading;
            if (!readings.takeNext(&reading) || reading.stopped || StopRequested(stopRequested))
                return Stopped();
            if (reading.error)
                std::rethrow_exception(reading.error);
            if (!reading.problem.isEmpty())
                return Refusal(i, reading.problem);
            const LosslessJoinFormat &format = *reading.format;
            if (first) {
                const QString reason = format.mismatchReason(fileName, *first, video);
                if (!reason.isEmpty()) {
                    const QString oddFirst =
                        i == 1 ? FirstItemAtFault(paths, *first, firstName, format, video, stopRequested) : QString();
                    if (!oddFirst.isEmpty())
                        return Refusal(0, oddFirst);
                    return Refusal(i, reason);
                }
                if (const QString refusal = SeamRefusalOf(reading, previousTail, fileName, previousName); !refusal.isEmpty())
                    return Refusal(i, refusal);
            } else {
                first = format;
                firstName = fileName;
            }
            const Loss loss = LossOf(fileName, i, reading.facts.promisedSeconds, reading.facts.readSeconds,
                                     reading.facts.damagedPackets, skipDamaged, !reading.facts.truncation.isEmpty());
            if (loss.fails) {
                LosslessJoinVerdict verdict = Refusal(i, loss.reason);
                verdict.damaged = true;
                return verdict;
            }
            if (loss.reported)
                losses << loss.warning;
            // Frames numbered by sample past 31 bits are within the format, but FFmpeg's reader,
            // and the players built on it, cannot read them.
            totalSamples += reading.facts.samples;
            if (!video && format.audioCodec == AV_CODEC_ID_FLAC && totalSamples >= (int64_t(1) << 31))
                return Refusal(i, QCoreApplication::translate("LosslessJoinCheck",
                                                              "%1: with it the FLAC files last more than %2 hours, longer than players read a joined FLAC file")
                                      .arg(fileName)
                                      .arg((int64_t(1) << 31) / 3600 / std::max(1, format.sampleRate)));
            previousTail = std::move(reading.tail);
            items.push_back(std::move(reading.facts));
        } catch (const EncoderError &error) {
            LosslessJoinVerdict verdict = Refusal(i, UnreadableReason(fileName, error.number(), error.description()));
            verdict.error = error.number();
            return verdict;
        }
        previousName = fileName;
        if (progress)
            progress(i + 1, count);
    }
    LosslessJoinVerdict verdict;
    verdict.fits = true;
    verdict.container = first->outputContainer(video);
    verdict.items = std::move(items);
    verdict.losses = std::move(losses);
    return verdict;
}
