#pragma once
#include "ffmpeg_handles.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <memory>

struct AVFilterGraph;
struct AVFilterContext;

// Brings pictures of high dynamic range (PQ, as HDR10 uses, or HLG, as phones record) into the
// standard range an SDR output shows: linear light, the BT.2020 colours into BT.709's, then
// Hable's curve, so highlights roll off instead of clipping and the picture keeps its contrast
// (shown as if it were SDR it looks flat and grey). libavfilter's zscale and tonemap filters do
// the work; the pictures come out 8-bit 4:2:0 BT.709.
class HdrToneMapper
{
public:
    // Whether pictures of this transfer characteristic are of high dynamic range.
    static bool IsHdr(AVColorTransferCharacteristic transfer);

    // A picture larger than fits into fitWidth x fitHeight (the output's size; 0 for none) is
    // brought down to its fitted size first, in linear light: mapping the tones of the pixels
    // the output keeps is a small part of mapping all of a 1080p or 4K picture's.
    HdrToneMapper(int fitWidth = 0, int fitHeight = 0);
    ~HdrToneMapper();
    HdrToneMapper(const HdrToneMapper &) = delete;
    HdrToneMapper &operator=(const HdrToneMapper &) = delete;

    // The picture in the standard range, its time stamps and other properties kept; in place.
    // Throws EncoderError when the filters cannot be set up or fail.
    void map(AVFrame *picture);

private:
    void setUp(const AVFrame *picture);

    struct GraphDeleter {
        void operator()(AVFilterGraph *graph) const;
    };
    std::unique_ptr<AVFilterGraph, GraphDeleter> graph_;
    AVFilterContext *source_ = nullptr;
    AVFilterContext *sink_ = nullptr;
    int fitWidth_ = 0;
    int fitHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int format_ = -1;
    AVRational aspect_{0, 1};
    FramePtr out_;
};
