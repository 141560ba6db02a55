/*
 * Ties FFmpeg objects to the library calls that release them, so a smart pointer going out of
 * scope frees its object on returns and exceptions alike. The small factory functions wrap
 * FFmpeg's allocators and hand ownership to the caller.
 */
#pragma once
// Owning handles for FFmpeg objects, so every path frees what it made.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

struct InputFormatDeleter {
    // FFmpeg clears the pointer whose address it gets; here that is only the deleter's own
    // parameter. This closes an opened input, so a context made for output does not belong in this
    // handle.
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ResamplerDeleter {
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct ScalerDeleter {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};
struct ParametersDeleter {
    void operator()(AVCodecParameters *parameters) const { avcodec_parameters_free(&parameters); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};

using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

inline FramePtr MakeFrame()
{
    // Empty when memory runs out, so callers test the handle before using it.
    return FramePtr(av_frame_alloc());
}

inline PacketPtr MakePacket()
{
    return PacketPtr(av_packet_alloc());
}

// A new reference to the same picture or samples.
inline FramePtr CloneFrame(const AVFrame *frame)
{
    // The pixels or samples are shared, not copied: writing into one frame's data shows in the
    // other.
    return FramePtr(av_frame_clone(frame));
}
