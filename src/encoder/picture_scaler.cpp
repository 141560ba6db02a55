/*
 * Turns pictures of varying size, shape and pixel format into frames of one fixed size and format,
 * keeping their display proportions. convert() places the picture with Fit(), takes an output
 * frame from blankFrame() and lets swscale write into the placed rectangle. The scaling context
 * and placement stay in the object between calls and are rebuilt when the input changes, so two
 * threads must not convert with one object at once.
 */
#include "picture_scaler.h"

#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace {

// Takes 361 to 360, and lifts 0 or 1 to 2 so that a very flat picture still has a size to scale
// to.
int EvenDown(int value)
{
    return std::max(2, value - value % 2);
}

} // namespace

PictureScaler::PictureScaler(int width, int height, AVPixelFormat format)
    : width_(width), height_(height), format_(format)
{
}

PictureScaler::Placement PictureScaler::Fit(int width, int height, AVRational sampleAspect, int outWidth, int outHeight)
{
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0)
        sampleAspect = AVRational{1, 1};
    // Display width over height, compared with the output's by cross-multiplying.
    const int64_t displayWidth = int64_t(width) * sampleAspect.num;
    const int64_t displayHeight = int64_t(height) * sampleAspect.den;
    Placement p;
    // A picture at least as wide in shape as the output fills its width. For 1920x1080 with square
    // pixels into 640x480, 921600 >= 691200, so the width is 640, the height 360 and y becomes 60.
    if (displayWidth * outHeight >= displayHeight * outWidth) {
        p.width = outWidth;
        p.height = EvenDown(int((displayHeight * outWidth + displayWidth / 2) / displayWidth));
    } else {
        p.height = outHeight;
        p.width = EvenDown(int((displayWidth * outHeight + displayHeight / 2) / displayHeight));
    }
    // Matters only for an output side below 2, which EvenDown would overshoot.
    p.width = std::min(p.width, outWidth);
    p.height = std::min(p.height, outHeight);
    // Even offsets stay whole when halved for subsampled chroma planes; a gap of 122 gives 61,
    // then 60.
    p.x = ((outWidth - p.width) / 2) & ~1;
    p.y = ((outHeight - p.height) / 2) & ~1;
    return p;
}

FramePtr PictureScaler::blankFrame(bool black)
{
    FramePtr frame = MakeFrame();
    frame->format = format_;
    frame->width = width_;
    frame->height = height_;
    frame->sample_aspect_ratio = AVRational{1, 1};
    int result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Converting video failed"));
    // Without the fill the pixels are undefined, so the caller must then overwrite the whole
    // frame.
    if (!black)
        return frame;
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = frame->linesize[i];
    result = av_image_fill_black(frame->data, linesizes, format_, AVCOL_RANGE_MPEG, width_, height_);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Converting video failed"));
    return frame;
}

FramePtr PictureScaler::black()
{
    return blankFrame();
}

FramePtr PictureScaler::convert(const AVFrame *input)
{
    const AVRational aspect = input->sample_aspect_ratio;
    if (!sws_ || input->width != inWidth_ || input->height != inHeight_ || input->format != inFormat_
        || av_cmp_q(aspect, inAspect_) != 0) {
        placement_ = Fit(input->width, input->height, aspect, width_, height_);
        sws_.reset(sws_getContext(input->width, input->height, AVPixelFormat(input->format), placement_.width,
                                  placement_.height, format_, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!sws_)
            throw EncoderError(AVERROR(EINVAL), QStringLiteral("Pictures of %1x%2 (%3) cannot be converted.")
                                                    .arg(input->width)
                                                    .arg(input->height)
                                                    .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(input->format)))));
        // Remembered only once the context exists. After a failure sws_ is null, so the next call
        // tries again.
        inWidth_ = input->width;
        inHeight_ = input->height;
        inFormat_ = input->format;
        inAspect_ = aspect;
    }
    // Borders only where the picture does not cover the frame.
    FramePtr out = blankFrame(placement_.width < width_ || placement_.height < height_);
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(format_);
    uint8_t *planes[4] = {};
    int linesizes[4] = {};
    for (int i = 0; i < 4 && out->data[i]; ++i) {
        // Chroma planes take the offset in their own, smaller grid: with 4:2:0, a y of 60 is row
        // 30. RGB planes and alpha are full size.
        const bool chroma = (i == 1 || i == 2) && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB);
        const int x = chroma ? placement_.x >> descriptor->log2_chroma_w : placement_.x;
        const int y = chroma ? placement_.y >> descriptor->log2_chroma_h : placement_.y;
        // The column is added as bytes, which fits planar formats with one byte per sample.
        planes[i] = out->data[i] + ptrdiff_t(y) * out->linesize[i] + x;
        linesizes[i] = out->linesize[i];
    }
    const int result = sws_scale(sws_.get(), input->data, input->linesize, 0, input->height, planes, linesizes);
    if (result < 0)
        throw FfmpegError(result, QStringLiteral("Converting video failed"));
    return out;
}
