#include "output_writer.h"

#include "asf_tags.h"
#include "encoder_error.h"
#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace {

// How WMA frames come out again, and why the writer pads both ends.
//
// The WMA encoders (wmav1, wmav2) transform each frame of N samples together with the frame
// before it, a window over 2N samples; the decoder adds the second half of one packet's window
// to the first half of the next. Decoding packet k therefore completes frame k-1, and a frame is
// whole only once the packet after it has been decoded. FFmpeg's decoder drops its first two
// frames of output (the empty frame before the first packet, and the first frame, which stands
// for the encoder's delay), and at the end of the stream hands out the frame it was still
// building: only its first half-window, so the last 20 to 40 ms fade out.
//
// So one frame of silence goes in front (the second frame the decoder drops), the last frame is
// completed with silence, and one more frame of silence goes behind it: the frame with the last
// samples is rebuilt whole, and the half-built frame at the end is silence. The decoder then
// gives back exactly every sample that went in, the completing silence and one frame of silence.
bool IsOverlapCodec(AVCodecID codec)
{
    return codec == AV_CODEC_ID_WMAV1 || codec == AV_CODEC_ID_WMAV2;
}

const AVCodec *FindEncoder(const QString &name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
    if (!codec)
        throw EncoderError(ErrorUnsupportedCodec, QStringLiteral("The encoder \"%1\" is not available.").arg(name));
    return codec;
}

// Seconds between forced key frames, so players can seek.
constexpr int kKeyFrameSeconds = 5;

} // namespace

void OutputWriter::FormatContextDeleter::operator()(AVFormatContext *context) const
{
    avformat_free_context(context); // the AVIOContext belongs to the output file
}

OutputWriter::OutputWriter(const JoinPlan &plan, AVIOContext *io)
    : path_(plan.outputPath), settings_(plan.settings), packet_(MakePacket()), pendingAudio_(MakePacket())
{
    format_.sampleRate = settings_.sampleRate;
    format_.channels = settings_.channels;
    format_.hasVideo = settings_.hasVideo;
    format_.width = settings_.width;
    format_.height = settings_.height;
    format_.frameRate = AVRational{settings_.frameRateNumerator, settings_.frameRateDenominator};

    AVFormatContext *raw = nullptr;
    // Always ASF, whatever the file's extension.
    int result = avformat_alloc_output_context2(&raw, nullptr, "asf", nullptr);
    if (result < 0 || !raw)
        throw FfmpegError(result < 0 ? result : AVERROR(ENOMEM),
                          QStringLiteral("The output file \"%1\" cannot be made").arg(path_));
    output_.reset(raw);
    output_->pb = io;
    output_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The writer places every packet itself, none before zero.
    output_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;

    openAudio();
    if (format_.hasVideo)
        openVideo();
    addChapters(plan);
    SetAsfTags(output_.get(), plan.tags, plan.attributes);

    result = avformat_write_header(output_.get(), nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Writing the output file \"%1\" failed").arg(path_));
    checkOutput(0);
    if (primingSamples_ > 0)
        writeSilence(primingSamples_);
}

OutputWriter::~OutputWriter() = default;

void OutputWriter::openAudio()
{
    const AVCodec *codec = FindEncoder(settings_.audioCodec);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The audio encoder cannot be set up"));
    encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = format_.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, format_.channels);
    encoder->bit_rate = settings_.audioBitRate;
    encoder->time_base = AVRational{1, format_.sampleRate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(encoder.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The audio encoder (%1, %2 Hz, %3 channels, %4 bps) cannot be set up")
                                      .arg(settings_.audioCodec)
                                      .arg(format_.sampleRate)
                                      .arg(format_.channels)
                                      .arg(settings_.audioBitRate));
    format_.sampleFormat = encoder->sample_fmt;

    audioStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!audioStream_)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The audio stream cannot be made"));
    result = avcodec_parameters_from_context(audioStream_->codecpar, encoder.get());
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The audio stream cannot be made"));
    audioStream_->time_base = encoder->time_base;

    const bool variableFrames = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    audioFrameSize_ = (encoder->frame_size > 0 && !variableFrames) ? encoder->frame_size : 1024;
    overlapCodec_ = IsOverlapCodec(codec->id);
    primingSamples_ = overlapCodec_ ? audioFrameSize_ : 0;
    // Packets stamped before the first sample heard: the priming frame's and the encoder's delay.
    leadPackets_ = int((primingSamples_ + std::max(0, encoder->initial_padding) + audioFrameSize_ - 1) / audioFrameSize_);
    fifo_.reset(av_audio_fifo_alloc(encoder->sample_fmt, format_.channels, audioFrameSize_ * 4));
    audioFrame_ = MakeFrame();
    silence_ = MakeFrame();
    silence_->format = encoder->sample_fmt;
    silence_->sample_rate = format_.sampleRate;
    av_channel_layout_copy(&silence_->ch_layout, &encoder->ch_layout);
    silence_->nb_samples = 4096;
    if (!fifo_ || av_frame_get_buffer(silence_.get(), 0) < 0)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The audio encoder cannot be set up"));
    av_samples_set_silence(silence_->extended_data, 0, silence_->nb_samples, format_.channels, encoder->sample_fmt);
    audioEncoder_ = std::move(encoder);
}

void OutputWriter::openVideo()
{
    const AVCodec *codec = FindEncoder(settings_.videoCodec);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The video encoder cannot be set up"));
    format_.pixelFormat = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    encoder->pix_fmt = format_.pixelFormat;
    encoder->width = format_.width;
    encoder->height = format_.height;
    encoder->sample_aspect_ratio = AVRational{1, 1};
    encoder->time_base = av_inv_q(format_.frameRate);
    encoder->framerate = format_.frameRate;
    encoder->bit_rate = settings_.videoBitRate;
    encoder->max_b_frames = 0;
    encoder->gop_size = std::max(1, kKeyFrameSeconds * format_.frameRate.num / format_.frameRate.den);
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(encoder.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The video encoder (%1, %2x%3, %4 bps) cannot be set up")
                                      .arg(settings_.videoCodec)
                                      .arg(format_.width)
                                      .arg(format_.height)
                                      .arg(settings_.videoBitRate));
    videoStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!videoStream_)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The video stream cannot be made"));
    result = avcodec_parameters_from_context(videoStream_->codecpar, encoder.get());
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("The video stream cannot be made"));
    videoStream_->time_base = encoder->time_base;
    videoStream_->avg_frame_rate = format_.frameRate;
    videoStream_->sample_aspect_ratio = encoder->sample_aspect_ratio;
    videoEncoder_ = std::move(encoder);
}

void OutputWriter::addChapters(const JoinPlan &plan)
{
    // The header that the trailer rewrites must keep its size, so every marker exists from the
    // start; the times are filled in as the files begin.
    double estimate = 0;
    for (size_t i = 0; i < plan.items.size(); ++i) {
        auto *chapter = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
        auto *chapters = chapter ? static_cast<AVChapter **>(
                             av_realloc_array(output_->chapters, output_->nb_chapters + 1, sizeof(AVChapter *)))
                                 : nullptr;
        if (!chapters) {
            av_free(chapter);
            throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The chapters cannot be made"));
        }
        output_->chapters = chapters;
        output_->chapters[output_->nb_chapters++] = chapter;
        chapter->id = int64_t(i);
        chapter->time_base = AVRational{1, format_.sampleRate};
        chapter->start = int64_t(estimate * format_.sampleRate);
        estimate += std::max(0.0, plan.items[i].probedSeconds);
        chapter->end = int64_t(estimate * format_.sampleRate);
        av_dict_set(&chapter->metadata, "title", plan.items[i].chapterTitle.toUtf8().constData(), 0);
    }
    chapterReached_.assign(plan.items.size(), false);
}

void OutputWriter::checkOutput(int result)
{
    if (result >= 0 && output_->pb && output_->pb->error < 0)
        result = output_->pb->error;
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Writing the output file \"%1\" failed").arg(path_));
}

void OutputWriter::updateStatistics()
{
    if (output_->pb)
        bytesWritten_.store(avio_tell(output_->pb), std::memory_order_relaxed);
    double seconds = double(audioPts_ + av_audio_fifo_size(fifo_.get()) - primingSamples_) / format_.sampleRate;
    if (format_.hasVideo)
        seconds = std::max(seconds, double(videoFrames_) * format_.frameRate.den / format_.frameRate.num);
    secondsWritten_.store(std::max(0.0, seconds), std::memory_order_relaxed);
}

int64_t OutputWriter::millisecondsAt(int64_t samples) const
{
    // ASF times are whole milliseconds that must grow packet by packet: the swallowed packets
    // take the first milliseconds, and the first sample heard comes right after them.
    return av_rescale(samples, 1000, format_.sampleRate) + leadPackets_;
}

void OutputWriter::drain(AVCodecContext *encoder, AVStream *stream)
{
    for (;;) {
        int result = avcodec_receive_packet(encoder, packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            throw FfmpegError(result, QStringLiteral("Encoding failed"));
        packet_->stream_index = stream->index;
        writePacket(stream);
    }
}

void OutputWriter::writePacket(AVStream *stream)
{
    if (stream == audioStream_) {
        // Stamped by the encoder in samples from the first sample heard; the swallowed ones
        // before it. The stream's time base is the muxer's millisecond.
        if (packet_->pts < 0) {
            packet_->pts = leadWritten_++;
            packet_->duration = 1;
        } else {
            const int64_t end = millisecondsAt(packet_->pts + packet_->duration);
            packet_->pts = millisecondsAt(packet_->pts);
            packet_->duration = std::max<int64_t>(0, end - packet_->pts);
        }
        packet_->dts = packet_->pts;
        writePendingAudio(AV_NOPTS_VALUE);
        av_packet_move_ref(pendingAudio_.get(), packet_.get());
        return;
    }
    av_packet_rescale_ts(packet_.get(), videoEncoder_->time_base, stream->time_base);
    packet_->pts += leadPackets_;
    packet_->dts += leadPackets_;
    checkOutput(av_interleaved_write_frame(output_.get(), packet_.get()));
}

void OutputWriter::writePendingAudio(int64_t endMilliseconds)
{
    if (!pendingAudio_->data && !pendingAudio_->side_data_elems)
        return;
    if (endMilliseconds != AV_NOPTS_VALUE && endMilliseconds > pendingAudio_->pts)
        pendingAudio_->duration = endMilliseconds - pendingAudio_->pts;
    checkOutput(av_interleaved_write_frame(output_.get(), pendingAudio_.get()));
}

void OutputWriter::encodeAudio(bool final)
{
    while (av_audio_fifo_size(fifo_.get()) >= audioFrameSize_ || (final && av_audio_fifo_size(fifo_.get()) > 0)) {
        const int samples = std::min(audioFrameSize_, av_audio_fifo_size(fifo_.get()));
        av_frame_unref(audioFrame_.get());
        audioFrame_->format = audioEncoder_->sample_fmt;
        audioFrame_->sample_rate = audioEncoder_->sample_rate;
        av_channel_layout_copy(&audioFrame_->ch_layout, &audioEncoder_->ch_layout);
        audioFrame_->nb_samples = samples;
        int result = av_frame_get_buffer(audioFrame_.get(), 0);
        if (result < 0)
            throw FfmpegError(result, QStringLiteral("Encoding audio failed"));
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void **>(audioFrame_->extended_data), samples);
        audioFrame_->pts = audioPts_ - primingSamples_;
        audioPts_ += samples;
        result = avcodec_send_frame(audioEncoder_.get(), audioFrame_.get());
        if (result < 0)
            throw FfmpegError(result, QStringLiteral("Encoding audio failed"));
        drain(audioEncoder_.get(), audioStream_);
    }
}

void OutputWriter::writeSilence(int64_t samples)
{
    while (samples > 0) {
        const int chunk = int(std::min<int64_t>(samples, silence_->nb_samples));
        if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(silence_->extended_data), chunk) < chunk)
            throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("Encoding audio failed"));
        samples -= chunk;
        encodeAudio(false);
    }
}

void OutputWriter::writeSamples(const AVFrame *frame)
{
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(frame->extended_data), frame->nb_samples)
        < frame->nb_samples)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("Encoding audio failed"));
    encodeAudio(false);
}

void OutputWriter::encodeVideo(const AVFrame *picture, int64_t index)
{
    FramePtr frame = CloneFrame(picture);
    if (!frame)
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("Encoding video failed"));
    frame->pts = index;
    frame->pict_type = index == keyFrameAt_ ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    const int result = avcodec_send_frame(videoEncoder_.get(), frame.get());
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Encoding video failed"));
    ++videoFrames_;
    drain(videoEncoder_.get(), videoStream_);
}

void OutputWriter::write(MediaUnit &unit, const std::atomic<bool> &stopRequested)
{
    switch (unit.kind) {
    case MediaUnit::Kind::Samples:
        writeSamples(unit.frame.get());
        break;
    case MediaUnit::Kind::Silence:
        writeSilence(unit.count);
        break;
    case MediaUnit::Kind::Picture:
        if (videoEncoder_)
            for (int64_t index = unit.first; index < unit.end && !stopRequested.load(std::memory_order_relaxed); ++index)
                encodeVideo(unit.frame.get(), index);
        break;
    case MediaUnit::Kind::ItemStart:
        if (unit.item >= 0 && unit.item < int(output_->nb_chapters)) {
            output_->chapters[unit.item]->start = unit.position;
            chapterReached_[size_t(unit.item)] = true;
        }
        keyFrameAt_ = unit.first;
        break;
    case MediaUnit::Kind::End:
        break;
    }
    updateStatistics();
}

void OutputWriter::finish()
{
    if (overlapCodec_) {
        // The last frame completed with silence, then the frame that completes it in decoding.
        const int partial = av_audio_fifo_size(fifo_.get()) % audioFrameSize_;
        if (partial > 0)
            writeSilence(audioFrameSize_ - partial);
        writeSilence(audioFrameSize_);
    }
    encodeAudio(true);
    int result = avcodec_send_frame(audioEncoder_.get(), nullptr);
    if (result < 0 && result != AVERROR_EOF)
        throw FfmpegError(result, QStringLiteral("Encoding audio failed"));
    drain(audioEncoder_.get(), audioStream_);
    const int64_t total = audioPts_ - primingSamples_; // every sample the decoder gives back
    // The header's length is the end of the last packet: the length heard, not counting the
    // milliseconds of the swallowed packets in front.
    writePendingAudio(millisecondsAt(total) - leadPackets_);
    if (videoEncoder_) {
        result = avcodec_send_frame(videoEncoder_.get(), nullptr);
        if (result < 0 && result != AVERROR_EOF)
            throw FfmpegError(result, QStringLiteral("Encoding video failed"));
        drain(videoEncoder_.get(), videoStream_);
    }
    updateStatistics();

    // Each chapter ends where the next begins; files never reached (after a stop) sit at the end.
    for (unsigned i = 0; i < output_->nb_chapters; ++i) {
        AVChapter *chapter = output_->chapters[i];
        chapter->start = chapterReached_[i] ? std::min(chapter->start, total) : total;
    }
    for (unsigned i = 0; i < output_->nb_chapters; ++i)
        output_->chapters[i]->end = i + 1 < output_->nb_chapters ? output_->chapters[i + 1]->start : total;

    result = av_write_trailer(output_.get());
    checkOutput(result);
    avio_flush(output_->pb);
    checkOutput(0);
    output_.reset();
}

void OutputWriter::abandon()
{
    output_.reset();
}
