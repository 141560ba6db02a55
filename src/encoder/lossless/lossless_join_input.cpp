#include "lossless_join_input.h"

#include <QCoreApplication>

#include "local_file_name.h"

#include "ffmpeg_error.h"
#include "file_tags.h"
#include "encoder_error.h"
#include "write_target.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

// A file longer than this has only its end read for its last packets.
constexpr double kTailSeekMinimumSeconds = 10;
// Where that reading starts: this long before the end the header gives.
constexpr double kTailSeekSeconds = 4;
// Packets beyond those wanted that must follow the seek, so that none of the wanted ones can be
// one the seek cut.
constexpr size_t kTailMargin = 8;

} // namespace

LosslessJoinInput::LosslessJoinInput(const QString &path, bool videoList) : path_(path), video_(videoList)
{
    open();
    // An ASF header holds every audio parameter; the video's frame rate needs packets, and other
    // containers may only say what they hold once some are read.
    if (videoList || strcmp(context_->iformat->name, "asf") != 0) {
        const int result = avformat_find_stream_info(context_.get(), nullptr);
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("LosslessJoinInput", "The file \"%1\" cannot be read").arg(path));
    }
    format_ = LosslessJoinFormat::Read(context_.get());
    discardOtherStreams();
}

void LosslessJoinInput::open()
{
    // A pipe or device would block the check or the join in the opening, past any stop.
    if (const std::optional<QString> refusal = ReadSourceRefusal(path_))
        throw EncoderError(ErrorInputNotAFile, *refusal);
    AVFormatContext *raw = nullptr;
    const QByteArray localPath = LocalFileName(AbsoluteLocalPath(path_));
    const int result = avformat_open_input(&raw, localPath.constData(), nullptr, nullptr);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("LosslessJoinInput", "The file \"%1\" cannot be opened").arg(path_));
    context_.reset(raw);
}

void LosslessJoinInput::discardOtherStreams()
{
    for (unsigned i = 0; i < context_->nb_streams; ++i)
        if (context_->streams[i] != audio() && context_->streams[i] != video())
            context_->streams[i]->discard = AVDISCARD_ALL;
}

std::deque<PacketPtr> LosslessJoinInput::lastAudioPackets(size_t count, const std::atomic<bool> *stopRequested)
{
    std::deque<PacketPtr> tail;
    if (!audio() || count == 0)
        return tail;
    const auto readToEnd = [&] {
        size_t read = 0;
        PacketPtr packet = MakePacket();
        if (!packet)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinInput", "Reading \"%1\" failed").arg(path_));
        while (this->read(packet.get())) {
            if (stopRequested && stopRequested->load(std::memory_order_relaxed))
                return size_t(0);
            if (packet->stream_index == audio()->index && !format_.isDamagedAudio(*packet)) {
                ++read;
                tail.push_back(std::move(packet));
                if (tail.size() > count)
                    tail.pop_front();
                packet = MakePacket();
                if (!packet)
                    throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinInput", "Reading \"%1\" failed").arg(path_));
            } else {
                av_packet_unref(packet.get());
            }
        }
        return read;
    };

    // A long file is read from shortly before its end; the seek must leave more packets than
    // wanted, else (or when it fails) the file is read again from its start.
    const double seconds = durationSeconds();
    if (seconds > kTailSeekMinimumSeconds) {
        const int64_t target = int64_t((seconds - kTailSeekSeconds) * AV_TIME_BASE);
        if (avformat_seek_file(context_.get(), -1, INT64_MIN, target, target, 0) >= 0 && readToEnd() >= count + kTailMargin)
            return tail;
        tail.clear();
        if (stopRequested && stopRequested->load(std::memory_order_relaxed))
            return tail;
    }
    open();
    discardOtherStreams();
    readToEnd();
    return tail;
}

QString LosslessJoinInput::fileName() const
{
    return QFileInfo(path_).fileName();
}

AVStream *LosslessJoinInput::audio() const
{
    return format_.audioStream >= 0 ? context_->streams[format_.audioStream] : nullptr;
}

AVStream *LosslessJoinInput::video() const
{
    return video_ && format_.videoStream >= 0 ? context_->streams[format_.videoStream] : nullptr;
}

double LosslessJoinInput::durationSeconds() const
{
    if (context_->duration != AV_NOPTS_VALUE && context_->duration > 0)
        return double(context_->duration) / AV_TIME_BASE;
    // An ASF file opened without probing its packets has only its streams' lengths, from the
    // header's play duration.
    double seconds = 0;
    for (const AVStream *stream : {audio(), video()})
        if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            seconds = std::max(seconds, double(stream->duration) * av_q2d(stream->time_base));
    return seconds;
}

MediaTags LosslessJoinInput::tags() const
{
    return ReadFileTags(context_.get(), audio());
}

bool LosslessJoinInput::read(AVPacket *packet)
{
    for (;;) {
        const int result = av_read_frame(context_.get(), packet);
        if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA)
            return false;
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("LosslessJoinInput", "Reading \"%1\" failed").arg(path_));
        ++packetsRead_;
        const AVStream *stream = context_->streams[packet->stream_index];
        if (stream == audio() || stream == video())
            return true;
        av_packet_unref(packet);
    }
}
