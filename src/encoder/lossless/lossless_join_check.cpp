#include "lossless_join_check.h"

#include <QCoreApplication>

#include "write_target.h"

#include "asf_file_facts.h"
#include "audio_seam_trial.h"
#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "lossless_join_input.h"

#include <QFileInfo>
#include <deque>
#include <optional>

namespace {

// Enough of the previous file's end for the decoder to be where it is in the joined output.
constexpr size_t kSeamTailPackets = 3;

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

QString LosslessJoinCheck::NoKeyFrameReason(const QString &fileName)
{
    return QCoreApplication::translate("LosslessJoinCheck", "%1: the video does not start with a key frame").arg(fileName);
}

QString LosslessJoinCheck::SeamReason(const QString &fileName, const QString &previousFileName)
{
    return QCoreApplication::translate("LosslessJoinCheck", "%1: its audio does not decode after the end of %2").arg(fileName, previousFileName);
}

QString LosslessJoinCheck::OutputContainerOf(const QString &firstPath, bool video)
{
    const std::optional<LosslessJoinFormat> format = FormatOf(firstPath, video);
    return format ? format->outputContainer(video) : QStringLiteral("asf");
}

QString LosslessJoinCheck::CutStartReason(const QString &fileName)
{
    return QCoreApplication::translate("LosslessJoinCheck", "%1: its first frame takes bits from before the file's start (it was cut from a longer file)")
        .arg(fileName);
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

LosslessJoinVerdict LosslessJoinCheck::Check(bool video, const QStringList &paths, const std::atomic<bool> *stopRequested,
                                             const Progress &progress)
{
    if (paths.isEmpty())
        return Refusal(-1, QCoreApplication::translate("LosslessJoinCheck", "The list is empty."));

    std::optional<LosslessJoinFormat> first;
    QString firstName;
    std::deque<PacketPtr> previousTail; // the previous file's last audio packets, for the seam trial
    QString previousName;
    for (int i = 0; i < paths.size(); ++i) {
        if (StopRequested(stopRequested))
            return Stopped();
        const QString fileName = QFileInfo(paths.at(i)).fileName();
        if (const QString problem = SourceProblem(paths.at(i)); !problem.isEmpty())
            return Refusal(i, problem);
        try {
            LosslessJoinInput input(paths.at(i), video);
            const LosslessJoinFormat &format = input.format();
            QString reason = format.unfitReason(fileName, video);
            if (!reason.isEmpty())
                return Refusal(i, reason);
            if (first) {
                reason = format.mismatchReason(fileName, *first, video);
                if (!reason.isEmpty()) {
                    const QString oddFirst =
                        i == 1 ? FirstItemAtFault(paths, *first, firstName, format, video, stopRequested) : QString();
                    if (!oddFirst.isEmpty())
                        return Refusal(0, oddFirst);
                    return Refusal(i, reason);
                }
            } else {
                first = format;
                firstName = fileName;
            }

            const bool trialSeam = input.audio() && format.usesBitReservoir();
            const bool wantVideoStart = i > 0 && input.video();
            bool wantAudioStart = i > 0 && input.audio() && (trialSeam || format.outputContainer(video) == QLatin1String("mp3"));
            bool videoStartSeen = !wantVideoStart;
            PacketPtr packet = MakePacket();
            if (!packet)
                throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinCheck", "Checking \"%1\" failed").arg(paths.at(i)));
            while ((wantAudioStart || !videoStartSeen) && input.read(packet.get())) {
                if (StopRequested(stopRequested))
                    return Stopped();
                const AVStream *stream = input.video() && packet->stream_index == input.video()->index ? input.video()
                                                                                                        : input.audio();
                if (stream == input.video()) {
                    if (!videoStartSeen && !(packet->flags & AV_PKT_FLAG_KEY))
                        return Refusal(i, NoKeyFrameReason(fileName));
                    videoStartSeen = true;
                } else if (wantAudioStart && !format.isDamagedAudio(*packet)) {
                    if (format.takesBitsFromBefore(*packet))
                        return Refusal(i, CutStartReason(fileName));
                    if (trialSeam) {
                        std::vector<const AVPacket *> before;
                        for (const PacketPtr &kept : previousTail)
                            before.push_back(kept.get());
                        if (!AudioSeamDecodes(stream->codecpar, before, {packet.get()}))
                            return Refusal(i, SeamReason(fileName, previousName));
                    }
                    wantAudioStart = false;
                }
                av_packet_unref(packet.get());
            }
            // Only a bit reservoir carries anything across a join that the header does not say,
            // so only then is the file's end read, for the trial at the next join.
            std::deque<PacketPtr> tail;
            if (trialSeam && i + 1 < paths.size()) {
                tail = input.lastAudioPackets(kSeamTailPackets, stopRequested);
                if (StopRequested(stopRequested))
                    return Stopped();
            }
            previousTail = std::move(tail);
        } catch (const EncoderError &error) {
            return Refusal(i, UnreadableReason(fileName, error.number(), error.description()));
        }
        previousName = fileName;
        if (progress)
            progress(i + 1, int(paths.size()));
    }
    LosslessJoinVerdict verdict;
    verdict.fits = true;
    verdict.container = first->outputContainer(video);
    return verdict;
}
