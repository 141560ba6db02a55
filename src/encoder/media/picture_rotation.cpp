/*
 * Works out how far a video stream's pictures must be turned to stand upright, and turns them in
 * quarter steps. The angle comes from the stream's display matrix; turning moves whole elements
 * plane by plane into a new frame. Formats whose elements cannot simply be moved are first
 * converted to planar 4:4:4, so a single loop serves them all. The source frame is left unchanged,
 * and failures are thrown as EncoderError.
 */
#include "picture_rotation.h"

#include "encoder_error.h"

#include <QCoreApplication>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>

namespace {

[[noreturn]] void OutOfMemory()
{
    throw EncoderError(AVERROR(ENOMEM), QCoreApplication::translate("JoinProducer", "The join ran out of memory."));
}

// Whether every plane of the format is a grid of equal elements that can be moved as they are:
// no bit packing, no palette, and chroma halved alike across and down (a turned 4:2:2 picture
// would be 4:4:0 sideways).
bool TurnsAsItIs(AVPixelFormat format)
{
    // A format without a descriptor is refused here too, before its fields are read.
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(format);
    if (!d || (d->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)))
        return false;
    if (d->log2_chroma_w != d->log2_chroma_h)
        return false;
    // Each element whole bytes (one, or two for 10 bits and more).
    for (int c = 0; c < d->nb_components; ++c)
        if (d->comp[c].shift != 0 || d->comp[c].step <= 0)
            return false;
    return true;
}

// A copy of the picture in a format TurnsAsItIs takes.
FramePtr Convertible(const AVFrame *picture)
{
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(AVPixelFormat(picture->format));
    // Formats of more than 8 bits go to 16-bit samples, so a 10-bit picture does not lose its
    // lower bits. In 4:4:4 every plane has one element per pixel, which is what the turn needs.
    const bool deep = d && d->comp[0].depth > 8;
    const AVPixelFormat target = deep ? AV_PIX_FMT_YUV444P16 : AV_PIX_FMT_YUV444P;
    FramePtr out = MakeFrame();
    if (!out)
        OutOfMemory();
    out->format = target;
    out->width = picture->width;
    out->height = picture->height;
    if (av_frame_get_buffer(out.get(), 0) < 0)
        OutOfMemory();
    av_frame_copy_props(out.get(), picture);
    // Input and output sizes are equal, so nothing is resized but the chroma, and point sampling
    // is enough for that.
    const ScalerPtr sws(sws_getContext(picture->width, picture->height, AVPixelFormat(picture->format), picture->width,
                                       picture->height, target, SWS_POINT, nullptr, nullptr, nullptr));
    if (!sws)
        throw EncoderError(AVERROR(EINVAL), QCoreApplication::translate("PictureScaler", "Pictures of %1x%2 (%3) cannot be converted.")
                                                .arg(picture->width)
                                                .arg(picture->height)
                                                .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(picture->format)))));
    sws_scale(sws.get(), picture->data, picture->linesize, 0, picture->height, out->data, out->linesize);
    return out;
}

} // namespace

// The result is 0 to 3. Zero also stands for a missing stream or matrix, and for angles that are
// not close to a quarter turn.
int QuarterTurnsClockwise(const AVStream *stream)
{
    if (!stream)
        return 0;
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    // The matrix turns counter-clockwise by this many degrees; showing it upright turns back.
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (std::isnan(degrees))
        return 0;
    // Up to one degree off is accepted: 90.4 counts as 90. For 45, lround(0.5) gives 1, which is
    // 45 degrees away, so the picture is not turned.
    const long quarters = std::lround(degrees / 90.0);
    if (std::fabs(degrees - 90.0 * double(quarters)) > 1.0)
        return 0;
    // C++ remainders keep the sign, so 4 is added: -1 quarter becomes 3.
    return int(((quarters % 4) + 4) % 4);
}

FramePtr RotatePicture(const AVFrame *picture, int quarterTurns)
{
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // Owns the converted copy until the function returns, because picture points into it from then
    // on.
    FramePtr converted;
    if (!TurnsAsItIs(AVPixelFormat(picture->format))) {
        converted = Convertible(picture);
        picture = converted.get();
    }
    const AVPixelFormat format = AVPixelFormat(picture->format);
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(format);
    const bool sideways = quarterTurns % 2 == 1;
    FramePtr out = MakeFrame();
    if (!out)
        OutOfMemory();
    out->format = format;
    out->width = sideways ? picture->height : picture->width;
    out->height = sideways ? picture->width : picture->height;
    if (av_frame_get_buffer(out.get(), 0) < 0)
        OutOfMemory();
    // The properties copied include the pixel aspect, so the swap for sideways turns has to come
    // afterwards: 4:3 pixels become 3:4. An unknown aspect, with numerator 0, stays as it is.
    av_frame_copy_props(out.get(), picture);
    if (sideways && picture->sample_aspect_ratio.num > 0)
        out->sample_aspect_ratio = AVRational{picture->sample_aspect_ratio.den, picture->sample_aspect_ratio.num};

    const int planes = av_pix_fmt_count_planes(format);
    for (int plane = 0; plane < planes; ++plane) {
        // Planes 1 and 2 are subsampled only outside RGB; an alpha plane has the full size. Odd
        // sizes round up: 4:2:0 chroma of a picture 1919 wide has 960 columns.
        const bool chroma = (plane == 1 || plane == 2) && !(d->flags & AV_PIX_FMT_FLAG_RGB);
        const int w = chroma ? AV_CEIL_RSHIFT(picture->width, d->log2_chroma_w) : picture->width;
        const int h = chroma ? AV_CEIL_RSHIFT(picture->height, d->log2_chroma_h) : picture->height;
        const int lineBytes = av_image_get_linesize(format, picture->width, plane);
        if (w <= 0 || h <= 0 || lineBytes <= 0)
            continue;
        const int size = lineBytes / w; // bytes of one element (two for 10-bit, two for interleaved chroma)
        const uint8_t *src = picture->data[plane];
        const int srcLine = picture->linesize[plane];
        uint8_t *dst = out->data[plane];
        const int dstLine = out->linesize[plane];
        // x and y count elements of the source plane; dx and dy are the same element's place in
        // the turned one. With no turn this is a plain copy.
        for (int y = 0; y < h; ++y) {
            const uint8_t *row = src + ptrdiff_t(y) * srcLine;
            for (int x = 0; x < w; ++x) {
                int dx = x;
                int dy = y;
                switch (quarterTurns) {
                case 1: // clockwise: the left column becomes the top row
                    // In a plane 4 wide and 3 high, the bottom left element (0,2) lands at (0,0)
                    // and the top left one at (2,0).
                    dx = h - 1 - y;
                    dy = x;
                    break;
                case 2:
                    dx = w - 1 - x;
                    dy = h - 1 - y;
                    break;
                // Counter-clockwise: the right column becomes the top row, with the top right
                // element landing at (0,0).
                case 3:
                    dx = y;
                    dy = w - 1 - x;
                    break;
                default:
                    break;
                }
                // Rows are found by line size, which may include padding, and not by width times
                // element size. Copying the element whole keeps two-byte samples and interleaved
                // chroma pairs together.
                std::memcpy(dst + ptrdiff_t(dy) * dstLine + ptrdiff_t(dx) * size, row + ptrdiff_t(x) * size, size_t(size));
            }
        }
    }
    return out;
}
