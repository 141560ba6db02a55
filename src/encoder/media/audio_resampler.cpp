/*
 * Converts decoded frames to one output format through libswresample, writing into pooled buffers.
 * convert compares each frame with the input format in use; on a change it drains the old
 * converter, sets up a new one and returns the drained samples ahead of the new ones. Both convert
 * and flush get their frames from run, which takes its memory through attachBuffer. The caller has
 * to call flush after the last frame to get the samples still held back.
 */
#include "audio_resampler.h"

#include <QCoreApplication>

#include "ffmpeg_error.h"

SampleBufferPool::~SampleBufferPool()
{
    av_buffer_pool_uninit(&pool_); // freed when the last of its buffers comes back
}

AVBufferRef *SampleBufferPool::get(int size)
{
    if (!pool_ || size > bufferSize_) {
        // A pool of larger buffers; the old one goes when the last of its buffers comes back.
        // Some room to spare, since the count of samples out varies a little from call to call.
        av_buffer_pool_uninit(&pool_);
        // A request for 8,000 bytes makes buffers of 10,000, so a later one for 9,500 still fits
        // and keeps the pool.
        bufferSize_ = size + size / 4;
        pool_ = av_buffer_pool_init(bufferSize_, nullptr);
        if (!pool_)
            return nullptr;
    }
    return av_buffer_pool_get(pool_);
}

AudioResampler::AudioResampler(int sampleRate, const AVChannelLayout &layout, AVSampleFormat format,
                               SampleBufferPool &pool)
    : outRate_(sampleRate), outFormat_(format), pool_(pool)
{
    av_channel_layout_copy(&outLayout_, &layout);
}

AudioResampler::~AudioResampler()
{
    av_channel_layout_uninit(&outLayout_);
    av_channel_layout_uninit(&inLayout_);
}

// False before the first frame too, when there is no converter yet, which makes convert set one
// up.
bool AudioResampler::sameInput(const AVFrame *input) const
{
    return swr_ && input->sample_rate == inRate_ && input->format == inFormat_
        && av_channel_layout_compare(&input->ch_layout, &inLayout_) == 0;
}

void AudioResampler::configure(const AVFrame *input)
{
    av_channel_layout_uninit(&inLayout_);
    // Remembers the layout as the frame gives it, not the default chosen below. Otherwise
    // sameInput would see a difference at each frame with unnamed positions and rebuild the
    // converter every time.
    av_channel_layout_copy(&inLayout_, &input->ch_layout);
    inRate_ = input->sample_rate;
    inFormat_ = AVSampleFormat(input->format);

    // Files that do not name their speaker positions get the usual ones for their channel count.
    AVChannelLayout mixLayout{};
    if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&mixLayout, input->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&mixLayout, &input->ch_layout);

    SwrContext *raw = nullptr;
    int result = swr_alloc_set_opts2(&raw, &outLayout_, outFormat_, outRate_, &mixLayout, inFormat_, inRate_, 0, nullptr);
    av_channel_layout_uninit(&mixLayout);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AudioResampler", "The audio converter cannot be set up"));
    // Replaces the previous converter along with any samples in it, so convert has to flush before
    // it gets here.
    swr_.reset(raw);
    result = swr_init(swr_.get());
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AudioResampler", "The audio converter cannot be set up"));
}

int AudioResampler::attachBuffer(AVFrame *frame)
{
    const int channels = frame->ch_layout.nb_channels;
    // Planar audio with more channels than the frame's data array has entries needs a separate
    // pointer array, which av_frame_get_buffer allocates; such frames bypass the pool.
    if (channels > AV_NUM_DATA_POINTERS)
        return av_frame_get_buffer(frame, 0);
    const int size = av_samples_get_buffer_size(nullptr, channels, frame->nb_samples, outFormat_, 0);
    if (size < 0)
        return size;
    // The frame owns this reference, so freeing the frame returns the buffer to the pool. One
    // buffer holds all the planes.
    frame->buf[0] = pool_.get(size);
    if (!frame->buf[0])
        return AVERROR(ENOMEM);
    const int result = av_samples_fill_arrays(frame->data, &frame->linesize[0], frame->buf[0]->data, channels,
                                              frame->nb_samples, outFormat_, 0);
    frame->extended_data = frame->data;
    return result < 0 ? result : 0;
}

FramePtr AudioResampler::run(const uint8_t *const *data, int samples)
{
    // An upper bound that counts the samples held in the converter as well as the new ones;
    // nb_samples is cut to the real number afterwards.
    const int capacity = swr_get_out_samples(swr_.get(), samples);
    if (capacity <= 0)
        return {};
    FramePtr out = MakeFrame();
    out->format = outFormat_;
    out->sample_rate = outRate_;
    av_channel_layout_copy(&out->ch_layout, &outLayout_);
    out->nb_samples = capacity;
    int result = attachBuffer(out.get());
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AudioResampler", "Converting audio failed"));
    // Null data with 0 samples, as flush passes it, tells the converter that the input has ended
    // and to give out its remainder.
    result = swr_convert(swr_.get(), out->data, capacity, const_cast<const uint8_t **>(data), samples);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AudioResampler", "Converting audio failed"));
    if (result == 0)
        return {};
    out->nb_samples = result;
    return out;
}

std::vector<FramePtr> AudioResampler::convert(const AVFrame *input)
{
    std::vector<FramePtr> frames;
    if (input->nb_samples <= 0)
        return frames;
    // The old converter must be drained first: its samples come earlier in time, and configure
    // discards it.
    if (!sameInput(input)) {
        frames = flush();
        configure(input);
    }
    if (FramePtr out = run(input->extended_data, input->nb_samples))
        frames.push_back(std::move(out));
    return frames;
}

std::vector<FramePtr> AudioResampler::flush()
{
    std::vector<FramePtr> frames;
    if (!swr_)
        return frames;
    // One call need not empty the converter, so this repeats until run returns no frame.
    while (FramePtr out = run(nullptr, 0))
        frames.push_back(std::move(out));
    return frames;
}
