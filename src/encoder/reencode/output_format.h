/*
 * Plain values describing raw audio and pictures, filled from the join's settings and the opened
 * encoders' own formats, then copied into each segment encoder's setup.
 */
#pragma once
extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

// The raw formats the encoders take.
struct OutputFormat
{
    int sampleRate = 44100;
    int channels = 2;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_FLTP;
    bool hasVideo = false;
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
    AVRational frameRate{25, 1};
};
