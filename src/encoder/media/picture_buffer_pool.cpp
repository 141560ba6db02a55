#include "picture_buffer_pool.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <climits>

namespace {

// Room FFmpeg's own picture buffers leave after each plane, which some decoders' SIMD code reads
// into: 16 bytes and the widest alignment FFmpeg builds with.
constexpr size_t kPlanePadding = 16 + 64 - 1;

} // namespace

PictureBufferPool::~PictureBufferPool()
{
    for (AVBufferPool *&pool : pools_)
        av_buffer_pool_uninit(&pool); // each goes when the last of its buffers comes back
}

void PictureBufferPool::serve(AVCodecContext *context)
{
    if (!context->codec || !(context->codec->capabilities & AV_CODEC_CAP_DR1))
        return;
    context->opaque = this;
    context->get_buffer2 = &PictureBufferPool::GetBuffer;
    // The pool is asked from one decoding thread at a time; frame threads would ask at once.
    context->thread_type &= ~FF_THREAD_FRAME;
}

int PictureBufferPool::GetBuffer(AVCodecContext *context, AVFrame *frame, int flags)
{
    auto *self = static_cast<PictureBufferPool *>(context->opaque);
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    // Palettes, hardware frames and anything unusual go the library's own way.
    if (!self || !descriptor || context->codec_type != AVMEDIA_TYPE_VIDEO
        || (descriptor->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)) || frame->width <= 0
        || frame->height <= 0)
        return avcodec_default_get_buffer2(context, frame, flags);
    return self->getBuffer(context, frame);
}

int PictureBufferPool::getBuffer(AVCodecContext *context, AVFrame *frame)
{
    // The layout FFmpeg's default gives: the decoder's aligned size, and line sizes that are all
    // multiples of its alignment, found by widening the picture until they are.
    int width = frame->width;
    int height = frame->height;
    int align[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(context, &width, &height, align);
    int linesizes[4] = {};
    for (;;) {
        const int result = av_image_fill_linesizes(linesizes, AVPixelFormat(frame->format), width);
        if (result < 0)
            return result;
        bool unaligned = false;
        for (int i = 0; i < 4; ++i)
            unaligned |= align[i] > 0 && linesizes[i] % align[i] != 0;
        if (!unaligned)
            break;
        if (width > (1 << 20))
            return AVERROR(EINVAL);
        width += width & ~(width - 1);
    }
    ptrdiff_t strides[4];
    for (int i = 0; i < 4; ++i)
        strides[i] = linesizes[i];
    size_t sizes[4] = {};
    const int result = av_image_fill_plane_sizes(sizes, AVPixelFormat(frame->format), height, strides);
    if (result < 0)
        return result;

    for (int i = 0; i < 4; ++i) {
        frame->data[i] = nullptr;
        frame->linesize[i] = 0;
        if (!sizes[i])
            continue;
        if (sizes[i] > size_t(INT_MAX) - kPlanePadding)
            return AVERROR(EINVAL);
        const size_t needed = sizes[i] + kPlanePadding;
        if (!pools_[i] || needed > bufferSizes_[i] || needed < bufferSizes_[i] / 2) {
            av_buffer_pool_uninit(&pools_[i]); // goes when the last of its buffers comes back
            bufferSizes_[i] = needed;
            pools_[i] = av_buffer_pool_init(int(needed), av_buffer_allocz);
        }
        frame->buf[i] = pools_[i] ? av_buffer_pool_get(pools_[i]) : nullptr;
        if (!frame->buf[i]) {
            for (int j = 0; j < i; ++j)
                av_buffer_unref(&frame->buf[j]);
            return AVERROR(ENOMEM);
        }
        frame->data[i] = frame->buf[i]->data;
        frame->linesize[i] = linesizes[i];
    }
    frame->extended_data = frame->data;
    return 0;
}
