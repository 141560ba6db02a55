#pragma once
#include "ffmpeg_handles.h"

extern "C" {
#include <libavutil/buffer.h>
}

#include <vector>

// Converts decoded audio to the output's rate, channels and sample format. Follows changes of
// the input format within a file; flush() returns the samples the filter still holds, so no
// sample is lost at the end of a file.
class AudioResampler
{
public:
    AudioResampler(int sampleRate, const AVChannelLayout &layout, AVSampleFormat format);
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
    AVBufferPool *pool_ = nullptr;
    int poolBufferSize_ = 0;
};
