#pragma once
#include "ffmpeg_handles.h"

#include <array>
#include <cstddef>

// Picture buffers for the video decoders of one join. A decoder's own pool lives as long as the
// decoder, so each file of a join made its pictures afresh: every buffer zeroed and faulted in,
// for all the pictures waiting for the encoders (a fifth of a video join's page faults and a
// few percent of its processor time). This pool serves the decoders of every file and takes its
// buffers back from whichever thread frees a picture. Pictures are laid out the way FFmpeg lays
// out its own, in buffers zeroed when first made, as its own are. Each plane's buffers serve
// pictures of any layout that fits, so files that alternate between two codecs (whose layouts
// differ a little) share them; a layout that needs larger buffers, or less than half the size,
// starts that plane's pool afresh.
class PictureBufferPool
{
public:
    PictureBufferPool() = default;
    ~PictureBufferPool();
    PictureBufferPool(const PictureBufferPool &) = delete;
    PictureBufferPool &operator=(const PictureBufferPool &) = delete;

    // Makes a video decoder take its pictures from this pool (before the decoder is opened).
    // Decoders that can not take buffers from outside keep their own. One thread at a time
    // decodes with the pool's decoders; any thread may free their pictures.
    void serve(AVCodecContext *context);

private:
    static int GetBuffer(AVCodecContext *context, AVFrame *frame, int flags);
    int getBuffer(AVCodecContext *context, AVFrame *frame);

    std::array<AVBufferPool *, 4> pools_{};
    std::array<size_t, 4> bufferSizes_{};
};
