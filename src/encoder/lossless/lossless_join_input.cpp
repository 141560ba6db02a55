/*
 * Opens one media file with FFmpeg and hands out, unaltered, the packets of the one audio stream
 * and, for a video list, the one video stream that a join copies. Both constructors open the
 * container and settle the format, either by probing or from an earlier opening's result, and then
 * mark the other streams to be dropped. Everything later rests on the stream indexes in that
 * format: audio() and video() turn them into streams, and read(), durationSeconds() and streams()
 * go through those two.
 */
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


std::shared_ptr<const AVCodecParameters> SharedCopyOf(const AVCodecParameters *from)
{
    // Until the return the copy is a raw pointer, so the failure path frees it by hand; the free
    // call accepts a null pointer too.
    AVCodecParameters *copy = avcodec_parameters_alloc();
    if (!copy || avcodec_parameters_copy(copy, from) < 0) {
        avcodec_parameters_free(&copy);
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinInput", "The lossless join cannot go on"));
    }
    // FFmpeg's free function wants the address of the pointer, hence a lambda whose own parameter
    // can be set to null.
    return {copy, [](AVCodecParameters *parameters) { avcodec_parameters_free(&parameters); }};
}

namespace {

bool SameStream(const AVFormatContext *context, int index, const AVCodecParameters *known)
{
    // Absence has to agree on both sides: index -1 with no known parameters matches, index -1 with
    // some does not.
    if (index < 0 || !known)
        return index < 0 && !known;
    // The range test comes first, as the index stems from another opening and may exceed this
    // file's streams.
    return unsigned(index) < context->nb_streams && context->streams[index]->codecpar->codec_id == known->codec_id;
}

} // namespace

LosslessJoinInput::LosslessJoinInput(const QString &path, bool videoList) : path_(path), video_(videoList)
{
    open();
    findStreams();
}

LosslessJoinInput::LosslessJoinInput(const QString &path, bool videoList, const LosslessStreams &known)
    : path_(path), video_(videoList)
{
    open();
    // For an audio list the video is compared as absent on both sides, since streams() stores no
    // video parameters then, even if the format names a video stream.
    const bool same = known.format.indexedByHeader() && context_->nb_streams == known.streamCount
        && SameStream(context_.get(), known.format.audioStream, known.audio.get())
        && SameStream(context_.get(), videoList ? known.format.videoStream : -1, videoList ? known.video.get() : nullptr);
    if (!same) {
        findStreams();
        return;
    }
    // Taking over the stored format also takes over its stream indexes, which the comparison above
    // has matched to this file.
    format_ = known.format;
    discardOtherStreams();
}

void LosslessJoinInput::findStreams()
{
    // An ASF header holds every audio parameter; the video's frame rate needs packets, and other
    // containers may only say what they hold once some are read.
    if (video_ || strcmp(context_->iformat->name, "asf") != 0) {
        const int result = avformat_find_stream_info(context_.get(), nullptr);
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("LosslessJoinInput", "The file \"%1\" cannot be read").arg(path_));
    }
    // The format must be set before the discarding, which finds the streams to keep through its
    // indexes.
    format_ = LosslessJoinFormat::Read(context_.get());
    discardOtherStreams();
}

void LosslessJoinInput::open()
{
    // A pipe or device would block the check or the join in the opening, past any stop.
    if (const std::optional<QString> refusal = ReadSourceRefusal(path_))
        throw EncoderError(ErrorInputNotAFile, *refusal);
    // Must be null, so that FFmpeg allocates the context itself; on failure nothing is left to
    // free.
    AVFormatContext *raw = nullptr;
    const QByteArray localPath = LocalFileName(AbsoluteLocalPath(path_));
    const int result = avformat_open_input(&raw, localPath.constData(), nullptr, nullptr);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("LosslessJoinInput", "The file \"%1\" cannot be opened").arg(path_));
    context_.reset(raw);
}

std::shared_ptr<const LosslessStreams> LosslessJoinInput::streams() const
{
    // The parameters are copied, so the result stays valid after this input and its context are
    // gone.
    auto streams = std::make_shared<LosslessStreams>();
    streams->format = format_;
    streams->streamCount = context_->nb_streams;
    if (const AVStream *stream = audio()) {
        streams->audio = SharedCopyOf(stream->codecpar);
        streams->audioTimeBase = stream->time_base;
    }
    if (const AVStream *stream = video()) {
        streams->video = SharedCopyOf(stream->codecpar);
        streams->videoTimeBase = stream->time_base;
        streams->videoAspect = stream->sample_aspect_ratio;
    }
    return streams;
}

void LosslessJoinInput::discardOtherStreams()
{
    for (unsigned i = 0; i < context_->nb_streams; ++i)
        if (context_->streams[i] != audio() && context_->streams[i] != video())
            context_->streams[i]->discard = AVDISCARD_ALL;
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
    // Counted in microseconds: 90500000 gives 90.5 seconds.
    if (context_->duration != AV_NOPTS_VALUE && context_->duration > 0)
        return double(context_->duration) / AV_TIME_BASE;
    // An ASF file opened without probing its packets has only its streams' lengths, from the
    // header's play duration.
    double seconds = 0;
    // The longer stream decides: 90500 ticks of 1/1000 s count as 90.5 seconds, even if the other
    // stream lasts 90.
    for (const AVStream *stream : {audio(), video()})
        if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            seconds = std::max(seconds, double(stream->duration) * av_q2d(stream->time_base));
    return seconds;
}

MediaTags LosslessJoinInput::tags() const
{
    return ReadFileTags(context_.get(), audio());
}

CoverArt LosslessJoinInput::coverArt() const
{
    return ReadCoverArt(context_.get());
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
        // An absent stream is nullptr here and so matches no packet.
        if (stream == audio() || stream == video())
            return true;
        // av_read_frame overwrites the packet without releasing it, so a skipped packet's data
        // would leak without this.
        av_packet_unref(packet);
    }
}
