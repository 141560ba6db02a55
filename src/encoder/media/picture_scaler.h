#pragma once
#include "ffmpeg_handles.h"

// Fits decoded pictures into the output size: scaled to keep their shape, centred, with black
// borders where the shapes differ.
class PictureScaler
{
public:
    PictureScaler(int width, int height, AVPixelFormat format);
    PictureScaler(const PictureScaler &) = delete;
    PictureScaler &operator=(const PictureScaler &) = delete;

    // Throws EncoderError.
    FramePtr convert(const AVFrame *input);
    // An all-black picture of the output size.
    FramePtr black();

    struct Placement
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // Where a picture of this size and sample aspect ratio lands in the output.
    static Placement Fit(int width, int height, AVRational sampleAspect, int outWidth, int outHeight);

private:
    FramePtr blankFrame(bool black = true);

    int width_;
    int height_;
    AVPixelFormat format_;
    ScalerPtr sws_;
    Placement placement_;
    int inWidth_ = 0;
    int inHeight_ = 0;
    int inFormat_ = -1;
    AVRational inAspect_{0, 1};
    AVColorSpace inColorspace_ = AVCOL_SPC_UNSPECIFIED;
    AVColorRange inRange_ = AVCOL_RANGE_UNSPECIFIED;
};
