/*
 * Turns a profile's settings into opened FFmpeg encoder contexts, and works out the sizes by which
 * sound and pictures are cut up for them. Both open functions look the encoder up by name, fill in
 * a fresh context, and open it last, because FFmpeg reads these fields while opening. Failures are
 * thrown, so a caller that gets a context back gets an opened one. No state is kept between calls,
 * so the same settings give equally configured encoders.
 */
#include "encoder_setup.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

#include <algorithm>

namespace {

// Seconds between key frames, so players can seek.
constexpr int kKeyFrameSeconds = 5;
// The pictures of one segment at most, in bytes: five seconds of 640x480 fit, of 1080p one second.
constexpr int64_t kSegmentPictureBytes = 64 * 1024 * 1024;

const AVCodec *FindEncoder(const QString &name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
    if (!codec)
        throw EncoderError(ErrorUnsupportedCodec, QCoreApplication::translate("EncoderSetup", "The encoder \"%1\" is not available.").arg(name));
    return codec;
}

} // namespace

CodecContextPtr OpenAudioEncoder(const ProfileSettings &settings, bool globalHeader)
{
    const AVCodec *codec = FindEncoder(settings.audioCodec);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("EncoderSetup", "The audio encoder cannot be set up"));
    // The encoder's first listed sample format is taken, so callers must convert their samples to
    // the format found in the returned context.
    encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = settings.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, settings.channels);
    encoder->bit_rate = settings.audioBitRate;
    // Zero is a valid quality here and a negative value selects the bit rate; for video, zero
    // already means bit rate.
    if (settings.audioQuality >= 0) {
        // Variable bit rate at a quality (LAME's -V scale).
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg takes the quality in lambda units, 118 to a step: quality 2 becomes 236.
        encoder->global_quality = FF_QP2LAMBDA * settings.audioQuality;
        encoder->bit_rate = 0;
    }
    if (codec->id == AV_CODEC_ID_FLAC)
        encoder->bits_per_raw_sample = 16;
    // One tick is one sample, so a frame's time stamp is the number of samples before it.
    encoder->time_base = AVRational{1, settings.sampleRate};
    if (globalHeader)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int result = avcodec_open2(encoder.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("EncoderSetup", "The audio encoder (%1, %2 Hz, %3 channels, %4 bps) cannot be set up")
                                      .arg(settings.audioCodec)
                                      .arg(settings.sampleRate)
                                      .arg(settings.channels)
                                      .arg(settings.audioBitRate));
    return encoder;
}

CodecContextPtr OpenVideoEncoder(const ProfileSettings &settings, bool globalHeader)
{
    const AVCodec *codec = FindEncoder(settings.videoCodec);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("EncoderSetup", "The video encoder cannot be set up"));
    const AVRational frameRate{settings.frameRateNumerator, settings.frameRateDenominator};
    encoder->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    encoder->width = settings.width;
    encoder->height = settings.height;
    encoder->sample_aspect_ratio = AVRational{1, 1};
    encoder->time_base = av_inv_q(frameRate);
    encoder->framerate = frameRate;
    encoder->bit_rate = settings.videoBitRate;
    // Without B-frames no picture refers to a later one, so packets leave in the order the
    // pictures are shown.
    encoder->max_b_frames = 0;
    encoder->gop_size = KeyFrameInterval(frameRate, settings.width, settings.height);
    if (globalHeader)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *options = nullptr;
    if (settings.videoQuality > 0) {
        // Constant quality: the bit rate follows the pictures.
        encoder->bit_rate = 0;
        av_dict_set_int(&options, "crf", settings.videoQuality, 0);
    }
    if (codec->id == AV_CODEC_ID_H264)
        av_dict_set(&options, "preset", "veryfast", 0); // near the quality of slower presets at a fraction of the time
    const int result = avcodec_open2(encoder.get(), codec, &options);
    // Opening leaves entries the encoder did not recognise in the dictionary; it is freed before
    // the result is checked so that the throw below cannot leak it.
    av_dict_free(&options);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("EncoderSetup", "The video encoder (%1, %2x%3, %4 bps) cannot be set up")
                                      .arg(settings.videoCodec)
                                      .arg(settings.width)
                                      .arg(settings.height)
                                      .arg(settings.videoBitRate));
    return encoder;
}

int AudioFrameSize(const AVCodecContext *encoder)
{
    // Needs an opened encoder, since opening is what sets the frame size. Encoders that accept any
    // length, or state none, get 1024 samples.
    const bool variableFrames = encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    return (encoder->frame_size > 0 && !variableFrames) ? encoder->frame_size : 1024;
}

bool IsOverlapCodec(AVCodecID codec)
{
    return codec == AV_CODEC_ID_WMAV1 || codec == AV_CODEC_ID_WMAV2;
}

int64_t PictureBytes(int width, int height)
{
    // Widening before multiplying avoids int overflow, and the lower bound of 1 per side keeps the
    // result above zero, as KeyFrameInterval divides by it.
    return int64_t(std::max(1, width)) * std::max(1, height) * 3 / 2;
}

int KeyFrameInterval(AVRational frameRate, int width, int height)
{
    const int64_t second = std::max<int64_t>(1, frameRate.num / std::max(1, frameRate.den));
    const int64_t fitting = kSegmentPictureBytes / PictureBytes(width, height);
    // At 25 frames per second the range is 25 to 125 pictures: 640x480 (460,800 bytes each) fits
    // 145 and gets 125, while 1920x1080 fits 21 and is raised to 25, going over the byte limit to
    // keep a full second.
    return int(std::max<int64_t>(1, std::clamp<int64_t>(fitting, second, kKeyFrameSeconds * frameRate.num / std::max(1, frameRate.den))));
}
