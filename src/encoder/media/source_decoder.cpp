/*
 * Opens one media file with FFmpeg and hands out its decoded sound and pictures one frame at a
 * time. The constructor turns unusable input into worded errors, opens at most one audio and one
 * video stream and leaves the rest discarded. After that the caller repeats next(), which takes a
 * frame from nextDecoded(), tone-maps HDR pictures and turns them upright, until it returns End.
 * Between calls, pending_, endOfInput_ and the decoders' flushed and finished flags say where
 * reading stands. Damaged packets are counted and skipped, so damageWarnings() is complete once
 * End has been reached.
 */
#include "source_decoder.h"

#include "local_file_name.h"

#include "picture_buffer_pool.h"
#include "picture_rotation.h"
#include "hdr_tone_mapper.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "file_tags.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <thread>
#include <sys/stat.h>

namespace {

// Pictures of at least this many pixels (720p) are decoded on several threads, when the codec can.
constexpr int64_t kThreadedDecodingPixels = 1280 * 720;
// Frame threading holds back about one picture per thread, so this also bounds the memory and
// delay that a processor with many cores would add.
constexpr int kMostDecodingThreads = 8;

// Converts from the stream's own time base: a start of 1024 in 1/48000 s gives 21333. A missing
// stream or an unstated start counts as 0.
int64_t StartMicroseconds(const AVStream *stream)
{
    if (!stream || stream->start_time == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q);
}

// A position in a file as people read it: "01:23", or "1:01:23" past an hour.
QString TimeText(int64_t microseconds)
{
    // Packets can be stamped before the file's start, so a negative position is shown as 00:00.
    // Fractions are dropped: 83,900,000 gives 83 seconds, "01:23".
    const int64_t seconds = std::max<int64_t>(0, microseconds / AV_TIME_BASE);
    // The hours are not padded, the rest is: 3683 seconds gives 1, 61 % 60 = 1 and 23, so
    // "1:01:23".
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Returns with at least one decoder open, or throws. wantAudio and wantVideo are wishes: a missing
// stream is accepted if the other one opens. requireAudio makes missing audio an error, but is
// looked at only when wantAudio is set. An output size of 0 rules out threaded decoding.
SourceDecoder::SourceDecoder(const QString &path, bool wantAudio, bool wantVideo, bool requireAudio,
                             PictureBufferPool *pictures, int outputWidth, int outputHeight)
    : path_(path), pictures_(pictures), outputWidth_(outputWidth), outputHeight_(outputHeight), packet_(MakePacket())
{
    // Looked at as bytes: a name that is not valid UTF-8 is still the file's.
    const QByteArray localPath = LocalFileName(AbsoluteLocalPath(path));
    // A failed stat is not reported here: avformat_open_input meets the same obstacle below, and
    // its code chooses the message.
    struct stat status = {};
    const bool exists = ::stat(localPath.constData(), &status) == 0;
    // Has no full stop because it is also passed to FfmpegError, whose texts in this file end
    // without one; the EncoderError uses add it.
    const QString unreadable =
        QCoreApplication::translate("SourceDecoder", "The file \"%1\" is not an audio or video file Splicewell can read").arg(path);
    // Pipes and devices state a size of 0 too, so the size means "empty" for regular files only.
    if (exists && S_ISREG(status.st_mode) && status.st_size == 0)
        throw EncoderError(AVERROR_INVALIDDATA, QCoreApplication::translate("SourceDecoder", "The file \"%1\" is empty.").arg(path));
    if (exists && S_ISDIR(status.st_mode))
        throw EncoderError(AVERROR(EISDIR), QCoreApplication::translate("SourceDecoder", "\"%1\" is a folder, not a file.").arg(path));
    // A pipe or device would block the join in the opening, past any stop.
    if (const std::optional<QString> refusal = ReadSourceRefusal(path))
        throw EncoderError(ErrorInputNotAFile, *refusal);

    // On failure avformat_open_input frees the context itself, so the raw pointer goes to format_
    // only after success.
    AVFormatContext *raw = nullptr;
    int result = avformat_open_input(&raw, localPath.constData(), nullptr, nullptr);
    if (result < 0) {
        if (result == AVERROR(ENOENT))
            throw EncoderError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" does not exist.").arg(path));
        if (result == AVERROR(EACCES) || result == AVERROR(EPERM))
            throw EncoderError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be read: you have no permission to read it.").arg(path));
        if (result == AVERROR_INVALIDDATA || result == AVERROR(EINVAL) || result == AVERROR_DEMUXER_NOT_FOUND)
            throw EncoderError(result, unreadable + QLatin1Char('.'));
        throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be opened").arg(path));
    }
    format_.reset(raw);
    // Reads some packets to fill in what the header leaves out, such as picture sizes. The choice
    // of streams below depends on these values.
    result = avformat_find_stream_info(format_.get(), nullptr);
    if (result < 0)
        throw FfmpegError(result, unreadable);
    if (format_->start_time != AV_NOPTS_VALUE)
        startMicroseconds_ = format_->start_time;

    // Discarded streams can be skipped by the demuxer, which saves reading and parsing them;
    // openDecoder turns the chosen ones back on. This must follow avformat_find_stream_info, which
    // needs packets from the streams it examines.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        format_->streams[i]->discard = AVDISCARD_ALL;

    // Cover art alone does not count as media. This separates a file without sound or video from
    // one whose sound or video merely has no decoder, which gets its own message at the end.
    bool anyMedia = false;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVMediaType type = format_->streams[i]->codecpar->codec_type;
        if ((type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO)
            && !(format_->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            anyMedia = true;
    }
    if (!anyMedia)
        throw EncoderError(ErrorNothingDecodable, unreadable + QLatin1Char('.'));

    if (wantAudio) {
        const int index = findAudioStream();
        if (index >= 0)
            openDecoder(audio_, index);
        // findAudioStream may return a track without a decoder, which openDecoder leaves unopened.
        // So index tells the two failures apart: 0 or more means audio in an unsupported format,
        // -1 means no audio at all.
        if (requireAudio && !hasAudio()) {
            if (index >= 0)
                throw EncoderError(ErrorNoDecoder,
                                   QCoreApplication::translate("SourceDecoder", "The file \"%1\" holds audio in a format (%2) Splicewell cannot decode.")
                                       .arg(path, QString::fromUtf8(avcodec_get_name(format_->streams[index]->codecpar->codec_id))));
            throw EncoderError(ErrorNoAudioStream, QCoreApplication::translate("SourceDecoder", "The file \"%1\" has no audio.").arg(path));
        }
    }
    if (wantVideo) {
        const int index = findVideoStream();
        if (index >= 0)
            openDecoder(video_, index);
        if (hasVideo())
            videoTurns_ = QuarterTurnsClockwise(format_->streams[video_.streamIndex]);
    }
    if (!hasAudio() && !hasVideo())
        throw EncoderError(ErrorNothingDecodable,
                           QCoreApplication::translate("SourceDecoder", "The file \"%1\" holds audio or video in a format Splicewell cannot decode.").arg(path));
}

SourceDecoder::~SourceDecoder() = default;

// With track 0 undecodable and tracks 1 and 2 decodable, the result is 2 if that is marked as
// default, else 1. If nothing is decodable it is 0, so that the constructor can name the format;
// without audio tracks it is -1.
int SourceDecoder::findAudioStream() const
{
    // Of several audio tracks (languages, a commentary), the one marked as the default, else the
    // first: what a player plays. A track Splicewell cannot decode is passed over for one it can.
    int first = -1;
    int firstDecodable = -1;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream *stream = format_->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (first < 0)
            first = int(i);
        // Comes before the test for the default mark, so a default track without a decoder cannot
        // win over a decodable one.
        if (!avcodec_find_decoder(stream->codecpar->codec_id))
            continue;
        if (stream->disposition & AV_DISPOSITION_DEFAULT)
            return int(i);
        if (firstDecodable < 0)
            firstDecodable = int(i);
    }
    return firstDecodable >= 0 ? firstDecodable : first;
}

// Picks the decodable stream with the most pixels: 1920x1080 (2,073,600) wins over 640x360
// (230,400). Unlike the audio search it gives -1 when streams exist but none has a decoder.
int SourceDecoder::findVideoStream() const
{
    // Cover art in audio files is a one-picture "video" stream; it is not the file's video.
    int best = -1;
    // Below zero, so that a stream whose size is stated as 0x0 can still be chosen when there is
    // no better one.
    int64_t bestSize = -1;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream *stream = format_->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (!avcodec_find_decoder(stream->codecpar->codec_id))
            continue;
        const int64_t size = int64_t(stream->codecpar->width) * stream->codecpar->height;
        // Strictly greater: of equally large streams the first one stays.
        if (size > bestSize) {
            best = int(i);
            bestSize = size;
        }
    }
    return best;
}

// Leaves the decoder empty and the stream discarded when FFmpeg has no decoder for it, without an
// error; callers find out through hasAudio() or hasVideo(). The decoder is filled in after
// everything has succeeded, so a throw leaves no half-open state.
void SourceDecoder::openDecoder(Decoder &decoder, int streamIndex)
{
    AVStream *stream = format_->streams[streamIndex];
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be decoded").arg(path_));
    int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be decoded").arg(path_));
    // Tells the decoder the unit of the packets' time stamps; it has to be known before
    // avcodec_open2.
    context->pkt_timebase = stream->time_base;
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        // A large picture of today's codecs (H.264, HEVC, VP9 from phones and cameras) fitted
        // into a much smaller output costs more to decode than to fit and encode, and the
        // encoders would wait for the one decoding thread: such a decoder works on a thread per
        // core, frame by frame, with FFmpeg's own pictures (the shared pool serves one thread at a
        // time). Otherwise one thread: the encoders keep every core busy, and decoder threads
        // would only take turns with them (1080p H.264 joined at its own size: 9 % slower).
        const int64_t pixels = int64_t(stream->codecpar->width) * stream->codecpar->height;
        // Example: a 1920x1080 source has 2,073,600 pixels. For a 1280x720 output the limit is 2 *
        // 921,600 = 1,843,200, so it is heavy; for an output of its own size the limit is
        // 4,147,200 and it is not.
        const bool heavy = (codec->capabilities & AV_CODEC_CAP_FRAME_THREADS) && pixels >= kThreadedDecodingPixels
            && outputWidth_ > 0 && outputHeight_ > 0 && pixels >= 2 * int64_t(outputWidth_) * outputHeight_;
        if (heavy) {
            // hardware_concurrency() may return 0 when it does not know, which the clamp makes 1.
            // Threading is set up when the codec opens, so these fields must be set before that.
            context->thread_count = std::clamp(int(std::thread::hardware_concurrency()), 1, kMostDecodingThreads);
            context->thread_type = FF_THREAD_FRAME;
        } else {
            context->thread_count = 1;
            if (pictures_)
                pictures_->serve(context.get());
        }
    }
    result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be decoded (%2)")
                                      .arg(path_, QString::fromUtf8(codec->name)));
    stream->discard = AVDISCARD_DEFAULT;
    decoder.context = std::move(context);
    decoder.streamIndex = streamIndex;
}

// A time on the file's own clock: startMicroseconds_ is not subtracted. videoStartMicroseconds()
// does the same, so the two can be compared directly.
int64_t SourceDecoder::audioStartMicroseconds() const
{
    return hasAudio() ? StartMicroseconds(format_->streams[audio_.streamIndex]) : 0;
}

int64_t SourceDecoder::videoStartMicroseconds() const
{
    return hasVideo() ? StartMicroseconds(format_->streams[video_.streamIndex]) : 0;
}

int64_t SourceDecoder::audioStatedSamples(int rate) const
{
    // FFmpeg names this demuxer with a comma-separated list of formats, so the name is split and
    // compared by whole entries. Other containers give -1, as does an unstated duration.
    if (!hasAudio() || !format_->iformat || !QByteArray(format_->iformat->name).split(',').contains("mp4"))
        return -1;
    const AVStream *stream = format_->streams[audio_.streamIndex];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return -1;
    // 480,000 ticks of 1/48000 s at a rate of 44100 give 441,000 samples.
    return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
}

AVRational SourceDecoder::audioTimeBase() const
{
    return hasAudio() ? format_->streams[audio_.streamIndex]->time_base : AVRational{1, 1};
}

// Taken from the decoder's context rather than the container's parameters, since a decoder may
// correct the rate it was given.
int SourceDecoder::audioSampleRate() const
{
    return audio_.context ? audio_.context->sample_rate : 0;
}

AVRational SourceDecoder::videoTimeBase() const
{
    return hasVideo() ? format_->streams[video_.streamIndex]->time_base : AVRational{1, 1};
}

int SourceDecoder::videoWidth() const
{
    if (!hasVideo())
        return 0;
    // Gives the size as seen upright: an odd number of quarter turns swaps the sides, so 1920x1080
    // stored lying down has a width of 1080. videoHeight() must swap in the same way.
    return videoTurns_ % 2 ? video_.context->height : video_.context->width;
}

int SourceDecoder::videoHeight() const
{
    if (!hasVideo())
        return 0;
    return videoTurns_ % 2 ? video_.context->width : video_.context->height;
}

AVRational SourceDecoder::videoFrameRate() const
{
    if (!hasVideo())
        return {0, 1};
    const AVStream *stream = format_->streams[video_.streamIndex];
    // The fallback is returned as it is, so the rate can still be unset; videoFrameMicroseconds()
    // is the one that puts a default in its place.
    return stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                           : stream->r_frame_rate;
}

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
    // 30000/1001 pictures a second give 33367 microseconds, and the default of 25 gives 40000. The
    // checks above also keep a zero rate out of this division.
    return av_rescale(AV_TIME_BASE, rate.den, rate.num);
}

double SourceDecoder::durationSeconds() const
{
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return double(format_->duration) / AV_TIME_BASE;
    return 0;
}

double SourceDecoder::headerSeconds() const
{
    // A duration worked out from the bit rate is an estimate, so it counts as unknown, which is 0
    // here as in durationSeconds().
    return format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ? 0 : durationSeconds();
}

int64_t SourceDecoder::videoEndMicroseconds() const
{
    // FFmpeg's estimate from the bit rate can fill in the streams' durations too, so it is ruled
    // out before either duration is read.
    if (!hasVideo() || format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return AV_NOPTS_VALUE;
    const AVStream *stream = format_->streams[video_.streamIndex];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // The end lies on the file's clock, start included: start 9000 and duration 900,000 in
        // 1/90000 s give 10,100,000. Adding before converting rounds once.
        return av_rescale_q(start + stream->duration, stream->time_base, AV_TIME_BASE_Q);
    }
    // The container's duration may be that of a longer audio stream, so it serves only when the
    // video states none.
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return startMicroseconds_ + format_->duration;
    return AV_NOPTS_VALUE;
}

CoverArt SourceDecoder::coverArt() const
{
    return ReadCoverArt(format_.get());
}

MediaTags SourceDecoder::tags() const
{
    return ReadFileTags(format_.get(), hasAudio() ? format_->streams[audio_.streamIndex] : nullptr);
}

// True means that frame holds a decoded frame. False means that the decoder needs another packet
// or, with finished set, has nothing more to give. Callers repeat it until false, since one packet
// can yield several frames.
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
        // Damage costs the data concerned, not the stream: the decoder is asked again, as it may
        // hold further good frames.
        if (result == AVERROR_INVALIDDATA) {
            ++decoder.errors;
            continue;
        }
        throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" is damaged at %2").arg(path_, positionText()));
    }
    return false;
}

// A null packet tells the decoder that no more input follows, so that it releases the frames it
// held back. A damaged packet is counted and the caller carries on as if it had been accepted.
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
    throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" is damaged at %2").arg(path_, positionText()));
}

QList<JoinWarning> SourceDecoder::damageWarnings() const
{
    QList<JoinWarning> warnings;
    const QString name = QFileInfo(path_).fileName();
    const int damaged = damagedPackets();
    if (damaged > 0) {
        JoinWarning warning;
        warning.kind = JoinWarning::Kind::DamagedPackets;
        warning.amount = damaged;
        warning.description = damaged == 1
            ? QCoreApplication::translate("SourceDecoder", "1 damaged packet in '%1' was skipped").arg(name)
            : QCoreApplication::translate("SourceDecoder", "%1 damaged packets in '%2' were skipped").arg(damaged).arg(name);
        warnings << warning;
    }
    // Separate from the count above, and both can apply. The amount here is in seconds, not
    // packets: 83,500,000 gives 83.5, shown as "01:23". Position 0 counts as damage from the very
    // start.
    if (damagedFrom_ >= 0) {
        JoinWarning warning;
        warning.kind = JoinWarning::Kind::DamagedFromOn;
        warning.amount = double(damagedFrom_) / AV_TIME_BASE;
        warning.description = QCoreApplication::translate("SourceDecoder", "'%1' is damaged from %2 on; the rest of it was skipped")
                                  .arg(name, TimeText(damagedFrom_));
        warnings << warning;
    }
    return warnings;
}

// This is the place of the last stamped packet read, not of a frame, so it may lie a little past
// the damage when a decoder lags behind its input.
QString SourceDecoder::positionText() const
{
    return TimeText(position_);
}


void SourceDecoder::checkYield(const Decoder &decoder, const QString &kind) const
{
    // Errors must have occurred as well: a stream that simply had no packets is accepted as empty,
    // and one good frame is enough to let the rest pass as warnings.
    if (decoder.context && decoder.frames == 0 && decoder.errors > 0)
        throw EncoderError(ErrorDecodeFailed,
                           QCoreApplication::translate("SourceDecoder", "The file \"%1\" is damaged: none of its %2 can be decoded.")
                               .arg(path_, kind));
}

SourceDecoder::FrameKind SourceDecoder::next(AVFrame *frame)
{
    const FrameKind kind = nextDecoded(frame);
    // Tested for each picture, so the mapper is made when the first HDR one arrives and then kept.
    // For a 1280x720 output and one quarter turn it works at 720x1280, which the turning below
    // makes 1280x720.
    if (kind == FrameKind::Video && HdrToneMapper::IsHdr(frame->color_trc)) {
        if (!toneMapper_)
            // Mapped before it is turned: a picture that will stand fits the output turned too.
            toneMapper_ = videoTurns_ % 2 ? std::make_unique<HdrToneMapper>(outputHeight_, outputWidth_)
                                          : std::make_unique<HdrToneMapper>(outputWidth_, outputHeight_);
        toneMapper_->map(frame);
    }
    if (kind == FrameKind::Video && videoTurns_ != 0) {
        FramePtr upright = RotatePicture(frame, videoTurns_);
        // av_frame_move_ref overwrites its target without releasing it, so the unturned picture
        // has to be let go first or its memory would leak.
        av_frame_unref(frame);
        av_frame_move_ref(frame, upright.get());
    }
    return kind;
}

// Takes what the last fed decoder has ready before reading further, so a decoder is emptied before
// its next packet; sendPacket relies on this order. Once the input has ended it drains the
// decoders instead. Calling it again after End gives End again.
SourceDecoder::FrameKind SourceDecoder::nextDecoded(AVFrame *frame)
{
    // Releases the caller's previous frame, and leaves the frame empty when the result is End.
    av_frame_unref(frame);
    for (;;) {
        // pending_ stays set after a frame is returned, so the next call continues with the same
        // decoder; it is cleared once that decoder wants more input.
        if (pending_ && receive(*pending_, frame))
            return pending_ == &audio_ ? FrameKind::Audio : FrameKind::Video;
        pending_ = nullptr;

        if (endOfInput_) {
            // Drain both decoders of what they still hold.
            for (Decoder *decoder : {&audio_, &video_}) {
                if (!decoder->context || decoder->finished)
                    continue;
                // This branch runs again on every call while frames remain, so the flag makes sure
                // that the end is signalled once. Audio is drained completely before video.
                if (!decoder->flushed) {
                    sendPacket(*decoder, nullptr);
                    decoder->flushed = true;
                }
                if (receive(*decoder, frame))
                    return decoder == &audio_ ? FrameKind::Audio : FrameKind::Video;
                decoder->finished = true;
            }
            // Judged after draining, because a decoder may hold back its first frames until it is
            // told that the input has ended.
            checkYield(audio_, QCoreApplication::translate("SourceDecoder", "audio", "none of its audio can be decoded"));
            checkYield(video_, QCoreApplication::translate("SourceDecoder", "video", "none of its video can be decoded"));
            return FrameKind::End;
        }

        const int result = av_read_frame(format_.get(), packet_.get());
        if (result < 0) {
            // Like players, take unreadable data as the file's end; what was lost is reported.
            if (result == AVERROR_INVALIDDATA)
                damagedFrom_ = position_;
            // Goes round to the draining branch, so frames already inside the decoders still come
            // out. Other read errors are thrown.
            if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA) {
                endOfInput_ = true;
                continue;
            }
            throw FfmpegError(result, QCoreApplication::translate("SourceDecoder", "The file \"%1\" cannot be read at %2").arg(path_, positionText()));
        }
        // Some packets carry only a decoding time, which is close enough for a position in a
        // message.
        const int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        // With a file start of 1.4 s, a packet stamped 900,000 in 1/90000 s is at 10 - 1.4 = 8.6
        // s. A packet without a stamp leaves the position unchanged.
        if (stamp != AV_NOPTS_VALUE && packet_->stream_index >= 0 && unsigned(packet_->stream_index) < format_->nb_streams)
            position_ = av_rescale_q(stamp, format_->streams[packet_->stream_index]->time_base, AV_TIME_BASE_Q)
                - startMicroseconds_;
        // Stays null for a packet of a stream that was not opened, which is then dropped.
        Decoder *decoder = nullptr;
        if (packet_->stream_index == audio_.streamIndex && audio_.context)
            decoder = &audio_;
        else if (packet_->stream_index == video_.streamIndex && video_.context)
            decoder = &video_;
        if (decoder) {
            sendPacket(*decoder, packet_.get());
            pending_ = decoder;
        }
        // The decoder keeps its own reference to the data, so the one packet can be emptied and
        // reused, whether it was sent or dropped.
        av_packet_unref(packet_.get());
    }
}
