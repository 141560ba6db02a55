#include "audio_seam_trial.h"

#include "ffmpeg_handles.h"

namespace {

// Decodes one packet and everything it yields; false on any decoding error.
bool Decodes(AVCodecContext *decoder, AVFrame *frame, const AVPacket *packet)
{
    bool clean = avcodec_send_packet(decoder, packet) >= 0;
    for (;;) {
        const int result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return clean;
        if (result < 0)
            clean = false;
        av_frame_unref(frame);
    }
}

} // namespace

bool AudioSeamDecodes(const AVCodecParameters *parameters, const std::vector<const AVPacket *> &before,
                      const std::vector<const AVPacket *> &after)
{
    // Without a decoder, or with parameters it refuses, the files themselves do not play here;
    // that is no fault of the join, which copies them as they are.
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return true;
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    FramePtr frame = MakeFrame();
    if (!decoder || !frame || avcodec_parameters_to_context(decoder.get(), parameters) < 0)
        return true;
    // A failing trial is an answer, not an error to report: its messages go down to debug level.
    decoder->log_level_offset = AV_LOG_DEBUG - AV_LOG_ERROR;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return true;
    for (const AVPacket *packet : before)
        Decodes(decoder.get(), frame.get(), packet);
    for (const AVPacket *packet : after)
        if (!Decodes(decoder.get(), frame.get(), packet))
            return false;
    return true;
}
