/*
 * Decodes at most one audio and one video stream of a media file. The constructor opens the file
 * and a decoder for each stream wanted; next() then returns one frame per call, in the order the
 * packets yield them. It feeds one packet at a time and collects all its frames before reading on,
 * with pending_ remembering the decoder between calls. Damaged data is counted, not fatal, unless
 * a stream gives no frame at all. At the end of the input both decoders are flushed, and then End
 * is returned.
 */
#include "source_decoder.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"

#include <QFileInfo>

namespace {

// A missing stream or an unknown start counts as 0. A start of 90000 in units of 1/90000 second
// gives 1000000.
int64_t StartMicroseconds(const AVStream *stream)
{
    if (!stream || stream->start_time == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q);
}

} // namespace

SourceDecoder::SourceDecoder(const QString &path, bool wantAudio, bool wantVideo, bool requireAudio)
    : path_(path), packet_(MakePacket())
{
    AVFormatContext *raw = nullptr;
    // An absolute path keeps a relative name with a colon in it from being read as a protocol
    // prefix by FFmpeg.
    const QByteArray localPath = QFileInfo(path).absoluteFilePath().toUtf8();
    int result = avformat_open_input(&raw, localPath.constData(), nullptr, nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be opened").arg(path));
    // Ownership is taken only after success, since avformat_open_input() frees its context itself
    // when it fails.
    format_.reset(raw);
    result = avformat_find_stream_info(format_.get(), nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be read").arg(path));

    // Packets of all streams are skipped until openDecoder() turns a chosen one back on, so unused
    // streams cost little reading.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        format_->streams[i]->discard = AVDISCARD_ALL;

    if (wantAudio) {
        // Without a decoder argument this also finds streams that FFmpeg cannot decode.
        // openDecoder() then leaves audio_ empty, and index tells the two errors below apart:
        // undecodable audio or none.
        const int index = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0)
            openDecoder(audio_, index);
        if (requireAudio && !hasAudio()) {
            if (index >= 0)
                throw EncoderError(ErrorNoDecoder,
                                   QStringLiteral("The file \"%1\" holds audio in a format (%2) that cannot be decoded.")
                                       .arg(path, QString::fromUtf8(avcodec_get_name(format_->streams[index]->codecpar->codec_id))));
            throw EncoderError(ErrorNoAudioStream, QStringLiteral("The file \"%1\" has no audio.").arg(path));
        }
    }
    if (wantVideo) {
        // Missing video raises no error of its own; only a file that yields neither stream is
        // refused below.
        const int index = findVideoStream();
        if (index >= 0)
            openDecoder(video_, index);
    }
    if (!hasAudio() && !hasVideo())
        throw EncoderError(ErrorNothingDecodable,
                           QStringLiteral("The file \"%1\" has neither audio nor video that can be decoded.").arg(path));
}

// Picks the decodable stream with the largest picture, or -1 if there is none.
int SourceDecoder::findVideoStream() const
{
    // Cover art in audio files is a one-picture "video" stream; it is not the file's video.
    int best = -1;
    // Below zero, so that a stream of unknown size (0 by 0) can still be chosen. Among equal sizes
    // the first stream wins.
    int64_t bestSize = -1;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream *stream = format_->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (!avcodec_find_decoder(stream->codecpar->codec_id))
            continue;
        // Widened before multiplying, so large dimensions do not overflow an int.
        const int64_t size = int64_t(stream->codecpar->width) * stream->codecpar->height;
        if (size > bestSize) {
            best = int(i);
            bestSize = size;
        }
    }
    return best;
}

// Returns quietly with decoder untouched when FFmpeg has no decoder for the stream; other failures
// throw. decoder is filled in only after the codec has opened, so it is never half set up.
void SourceDecoder::openDecoder(Decoder &decoder, int streamIndex)
{
    AVStream *stream = format_->streams[streamIndex];
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The file \"%1\" cannot be decoded").arg(path_));
    int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be decoded").arg(path_));
    // Tells the decoder the unit of the packet timestamps, which the codec parameters do not
    // carry.
    context->pkt_timebase = stream->time_base;
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        context->thread_count = 0; // as many as the decoder likes
    result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The file \"%1\" cannot be decoded (%2)")
                                      .arg(path_, QString::fromUtf8(codec->name)));
    stream->discard = AVDISCARD_DEFAULT;
    decoder.context = std::move(context);
    decoder.streamIndex = streamIndex;
}

int64_t SourceDecoder::audioStartMicroseconds() const
{
    return hasAudio() ? StartMicroseconds(format_->streams[audio_.streamIndex]) : 0;
}

int64_t SourceDecoder::videoStartMicroseconds() const
{
    return hasVideo() ? StartMicroseconds(format_->streams[video_.streamIndex]) : 0;
}

AVRational SourceDecoder::audioTimeBase() const
{
    // Without the stream the result is 1/1, so callers never get a zero denominator.
    return hasAudio() ? format_->streams[audio_.streamIndex]->time_base : AVRational{1, 1};
}

AVRational SourceDecoder::videoTimeBase() const
{
    return hasVideo() ? format_->streams[video_.streamIndex]->time_base : AVRational{1, 1};
}

// Tries the average rate, then the stream's base rate, then assumes 25 pictures a second. A rate
// of 30000/1001 gives 33367.
int64_t SourceDecoder::videoFrameMicroseconds() const
{
    if (!hasVideo())
        return 0;
    const AVStream *stream = format_->streams[video_.streamIndex];
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational{25, 1};
    return av_rescale(AV_TIME_BASE, rate.den, rate.num);
}

// The container's own figure; 0 means unknown.
double SourceDecoder::durationSeconds() const
{
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return double(format_->duration) / AV_TIME_BASE;
    return 0;
}

// True with a frame in hand; false when the decoder needs another packet or is finished, which
// decoder.finished tells apart.
bool SourceDecoder::receive(Decoder &decoder, AVFrame *frame)
{
    while (!decoder.finished) {
        const int result = avcodec_receive_frame(decoder.context.get(), frame);
        if (result == 0) {
            ++decoder.frames;
            return true;
        }
        if (result == AVERROR(EAGAIN))
            return false;
        if (result == AVERROR_EOF) {
            decoder.finished = true;
            return false;
        }
        if (result == AVERROR_INVALIDDATA) {
            ++decoder.errors;
            // Asks again after damaged data, since good frames may follow it.
            continue;
        }
        throw FfmpegError(result, QStringLiteral("Decoding \"%1\" failed").arg(path_));
    }
    return false;
}

// A null packet starts the flush. A damaged packet is only counted, so decoding goes on with the
// next; checkYield() judges the total at the end.
void SourceDecoder::sendPacket(Decoder &decoder, const AVPacket *packet)
{
    const int result = avcodec_send_packet(decoder.context.get(), packet);
    if (result == 0 || result == AVERROR_EOF)
        return;
    if (result == AVERROR_INVALIDDATA) {
        ++decoder.errors;
        return;
    }
    // EAGAIN cannot happen: every frame is received before the next packet goes in.
    throw FfmpegError(result, QStringLiteral("Decoding \"%1\" failed").arg(path_));
}

// One good frame is enough to accept a stream, and a stream with neither frames nor errors passes
// too.
void SourceDecoder::checkYield(const Decoder &decoder, const char *kind) const
{
    if (decoder.context && decoder.frames == 0 && decoder.errors > 0)
        throw EncoderError(ErrorDecodeFailed,
                           QStringLiteral("The %1 of \"%2\" cannot be decoded: every packet is damaged.")
                               .arg(QString::fromLatin1(kind), path_));
}

SourceDecoder::FrameKind SourceDecoder::next(AVFrame *frame)
{
    av_frame_unref(frame);
    for (;;) {
        // One packet can hold several frames, so the same decoder is asked again on each call
        // until it has no more.
        if (pending_ && receive(*pending_, frame))
            return pending_ == &audio_ ? FrameKind::Audio : FrameKind::Video;
        pending_ = nullptr;

        // The rest of the audio comes out before the rest of the video, so the last frames are not
        // in time order between the two streams.
        if (endOfInput_) {
            // Drain both decoders of what they still hold.
            for (Decoder *decoder : {&audio_, &video_}) {
                if (!decoder->context || decoder->finished)
                    continue;
                // The null packet goes in once only; later calls just collect what remains.
                if (!decoder->flushed) {
                    sendPacket(*decoder, nullptr);
                    decoder->flushed = true;
                }
                if (receive(*decoder, frame))
                    return decoder == &audio_ ? FrameKind::Audio : FrameKind::Video;
                // A flushed decoder without a frame has nothing more to give, and marking it makes
                // later calls skip it.
                decoder->finished = true;
            }
            // Reached only when both decoders are drained, so the counts are final. Further calls
            // come straight back here.
            checkYield(audio_, "audio");
            checkYield(video_, "video");
            return FrameKind::End;
        }

        const int result = av_read_frame(format_.get(), packet_.get());
        if (result < 0) {
            // Like players, take damaged data at the end of a file as its end.
            if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA) {
                endOfInput_ = true;
                continue;
            }
            throw FfmpegError(result, QStringLiteral("Reading \"%1\" failed").arg(path_));
        }
        Decoder *decoder = nullptr;
        // The context is tested as well, so a stream without an open decoder never matches.
        if (packet_->stream_index == audio_.streamIndex && audio_.context)
            decoder = &audio_;
        else if (packet_->stream_index == video_.streamIndex && video_.context)
            decoder = &video_;
        if (decoder) {
            sendPacket(*decoder, packet_.get());
            pending_ = decoder;
        }
        // The decoder holds its own reference to the data, so the packet can be emptied at once
        // for the next read.
        av_packet_unref(packet_.get());
    }
}
