#include "picture_scaler.h"

#include <QCoreApplication>

#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

int EvenDown(int value)
{
    return std::max(2, value - value % 2);
}

// The shortest time of a few rounds of fitting a 640x480 test picture into 320x240 with the
// code FFmpeg picks under cpuFlags; 0 when FFmpeg can not do it.
double ScalingSeconds(int cpuFlags)
{
    av_force_cpu_flags(cpuFlags);
    const ScalerPtr sws(sws_getContext(640, 480, AV_PIX_FMT_YUV420P, 320, 240, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                       nullptr, nullptr, nullptr));
    FramePtr in = MakeFrame();
    FramePtr out = MakeFrame();
    if (!sws || !in || !out)
        return 0;
    in->format = out->format = AV_PIX_FMT_YUV420P;
    in->width = 640;
    in->height = 480;
    out->width = 320;
    out->height = 240;
    if (av_frame_get_buffer(in.get(), 0) < 0 || av_frame_get_buffer(out.get(), 0) < 0)
        return 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? 320 : 640;
        const int h = plane ? 240 : 480;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                in->data[plane][y * in->linesize[plane] + x] = uint8_t(x * 7 + y * 13 + plane * 5);
    }
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i)
            sws_scale(sws.get(), in->data, in->linesize, 0, 480, out->data, out->linesize);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 0 || seconds < best)
            best = seconds;
    }
    return best;
}

// FFmpeg's AVX2 horizontal scaler loads its pixels with gather instructions, and FFmpeg picks it
// on every AVX2 processor that it does not know to gather slowly. On some that it does not know,
// it is slower than the SSSE3 scaler it replaces: fitting 640x480 into 320x240 took 0.21 against
// 0.145 ms a picture on the 2-core AMD EPYC this program is measured on, a tenth of a video
// join's processor time. So the process's first scaling times both, a few milliseconds once, and
// tells FFmpeg that gathers are slow where they are. The flag only chooses among FFmpeg's code for
// this processor; its pictures are the same either way.
void AvoidSlowGathers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int detected = av_get_cpu_flags();
        if (!(detected & AV_CPU_FLAG_AVX2) || (detected & AV_CPU_FLAG_SLOW_GATHER))
            return;
        const double gathering = ScalingSeconds(detected);
        const double other = ScalingSeconds(detected | AV_CPU_FLAG_SLOW_GATHER);
        av_force_cpu_flags(other > 0 && other < gathering ? detected | AV_CPU_FLAG_SLOW_GATHER : detected);
    });
}

// The scaler's matrix for a picture's colour space; pictures that do not say are taken as BT.601.
int SwsColorspace(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    default:
        return SWS_CS_ITU601;
    }
}

bool FullRange(const AVFrame *picture)
{
    switch (picture->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return picture->color_range == AVCOL_RANGE_JPEG;
    }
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
    if (displayWidth * outHeight >= displayHeight * outWidth) {
        p.width = outWidth;
        p.height = EvenDown(int((displayHeight * outWidth + displayWidth / 2) / displayWidth));
    } else {
        p.height = outHeight;
        p.width = EvenDown(int((displayWidth * outHeight + displayHeight / 2) / displayHeight));
    }
    p.width = std::min(p.width, outWidth);
    p.height = std::min(p.height, outHeight);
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
        throw FfmpegError(result, QCoreApplication::translate("PictureScaler", "Converting video failed"));
    if (!black)
        return frame;
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = frame->linesize[i];
    result = av_image_fill_black(frame->data, linesizes, format_, AVCOL_RANGE_MPEG, width_, height_);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("PictureScaler", "Converting video failed"));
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
        || av_cmp_q(aspect, inAspect_) != 0 || input->colorspace != inColorspace_ || input->color_range != inRange_) {
        AvoidSlowGathers();
        placement_ = Fit(input->width, input->height, aspect, width_, height_);
        sws_.reset(sws_getContext(input->width, input->height, AVPixelFormat(input->format), placement_.width,
                                  placement_.height, format_, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!sws_)
            throw EncoderError(AVERROR(EINVAL), QCoreApplication::translate("PictureScaler", "Pictures of %1x%2 (%3) cannot be converted.")
                                                    .arg(input->width)
                                                    .arg(input->height)
                                                    .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(input->format)))));
        // The output is written as standard-definition video (BT.601, limited range); a picture
        // coded in another matrix (BT.709 HD, BT.2020) or in full range (many phones) is converted
        // into it, so its colours are not shifted.
        const int *outMatrix = sws_getCoefficients(SWS_CS_ITU601);
        if (!(av_pix_fmt_desc_get(AVPixelFormat(input->format))->flags & AV_PIX_FMT_FLAG_RGB))
            sws_setColorspaceDetails(sws_.get(), sws_getCoefficients(SwsColorspace(input->colorspace)),
                                     FullRange(input) ? 1 : 0, outMatrix, 0, 0, 1 << 16, 1 << 16);
        inWidth_ = input->width;
        inHeight_ = input->height;
        inFormat_ = input->format;
        inAspect_ = aspect;
        inColorspace_ = input->colorspace;
        inRange_ = input->color_range;
    }
    // Borders only where the picture does not cover the frame.
    FramePtr out = blankFrame(placement_.width < width_ || placement_.height < height_);
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(format_);
    uint8_t *planes[4] = {};
    int linesizes[4] = {};
    for (int i = 0; i < 4 && out->data[i]; ++i) {
        const bool chroma = (i == 1 || i == 2) && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB);
        const int x = chroma ? placement_.x >> descriptor->log2_chroma_w : placement_.x;
        const int y = chroma ? placement_.y >> descriptor->log2_chroma_h : placement_.y;
        planes[i] = out->data[i] + ptrdiff_t(y) * out->linesize[i] + x;
        linesizes[i] = out->linesize[i];
    }
    const int result = sws_scale(sws_.get(), input->data, input->linesize, 0, input->height, planes, linesizes);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("PictureScaler", "Converting video failed"));
    return out;
}
