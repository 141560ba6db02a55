#pragma once
#include "ffmpeg_handles.h"

extern "C" {
#include <libavutil/buffer.h>
}

#include <vector>

// Buffers for converted samples. The samples travel to the encoding threads, which free them;
// memory taken on one thread and freed on another kept the C library's allocator busy for a
// tenth of an audio join's processor time, and memory it gave back to the system had to be
// faulted in again. A pool's buffers come back to it from any thread and are used again. One
// pool serves the converters of every file of a join.
class SampleBufferPool
{
public:
    SampleBufferPool() = default;
    ~SampleBufferPool();
    SampleBufferPool(const SampleBufferPool &) = delete;
    SampleBufferPool &operator=(const SampleBufferPool &) = delete;

    // A buffer of at least size bytes; null when memory is short.
    AVBufferRef *get(int size);

private:
    AVBufferPool *pool_ = nullptr;
    int bufferSize_ = 0;
};

// Converts decoded audio to the output's rate, channels and sample format. Follows changes of
// the input format within a file; flush() returns the samples the filter still holds, so no
// sample is lost at the end of a file.
class AudioResampler
{
public:
    // The converted samples' buffers come from pool, which must outlive the converter but not
    // the frames it made (each frame holds its buffer).
    AudioResampler(int sampleRate, const AVChannelLayout &layout, AVSampleFormat format, SampleBufferPool &pool);
    ~AudioResampler();
    AudioResampler(const AudioResampler &) = delete;
    AudioResampler &operator=(const AudioResampler &) = delete;

    // Throws EncoderError. The result may be empty while the filter fills.
    std::vector<FramePtr> convert(const AVFrame *input);
    std::vector<FramePtr> flush();

private:
    bool sameInput(const AVFrame *input) const;
    void configure(const AVFrame *input);
    FramePtr run(const uint8_t *const *data, int samples);
    int attachBuffer(AVFrame *frame);

    int outRate_;
    AVChannelLayout outLayout_{};
    AVSampleFormat outFormat_;
    ResamplerPtr swr_;
    int inRate_ = 0;
    AVChannelLayout inLayout_{};
    AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
    SampleBufferPool &pool_;
};
