/*
 * Opens one media file through libavformat and hands out the packets of its chosen audio and video
 * streams, one per read(). The constructor settles the streams in format_; audio() and video()
 * look them up there, and read() filters by these two.
 */
#include "lossless_join_input.h"

#include "ffmpeg_error.h"

#include <QFileInfo>
#include <cstring>

LosslessJoinInput::LosslessJoinInput(const QString &path, bool videoList) : path_(path), video_(videoList)
{
    AVFormatContext *raw = nullptr;
    const QByteArray localPath = QFileInfo(path).absoluteFilePath().toUtf8();
    int result = avformat_open_input(&raw, localPath.constData(), nullptr, nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be opened").arg(path));
    // Owned from here on, so a throw below still closes the file.
    context_.reset(raw);
    // An ASF header holds every audio parameter; the video's frame rate needs packets, and other
    // containers may only say what they hold once some are read.
    if (videoList || strcmp(context_->iformat->name, "asf") != 0) {
        result = avformat_find_stream_info(context_.get(), nullptr);
        if (result < 0)
            throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be read").arg(path));
    }
    format_ = LosslessJoinFormat::Read(context_.get());
    // Needs format_ filled in above. In an audio list video() is null, so picture streams are
    // discarded too.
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
    if (context_->duration == AV_NOPTS_VALUE || context_->duration <= 0)
        return 0;
    // AV_TIME_BASE is 1000000, so a duration of 90500000 gives 90.5 seconds.
    return double(context_->duration) / AV_TIME_BASE;
}

bool LosslessJoinInput::read(AVPacket *packet)
{
    for (;;) {
        const int result = av_read_frame(context_.get(), packet);
        // Invalid data ends the reading as the file's end does, without an exception; other errors
        // throw.
        if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA)
            return false;
        if (result < 0)
            throw FfmpegError(result, QStringLiteral("Reading \"%1\" failed").arg(path_));
        const AVStream *stream = context_->streams[packet->stream_index];
        if (stream == audio() || stream == video())
            return true;
        // A packet of another stream is released before the next read overwrites it.
        av_packet_unref(packet);
    }
}
