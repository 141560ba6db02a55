#pragma once
#include "ffmpeg_handles.h"

extern "C" {
#include <libavformat/avformat.h>
}

// Quarter turns clockwise that show a stream's pictures upright: a phone that filmed standing
// up stores its pictures lying down and says so in the stream's display matrix. 0, 1, 2 or 3;
// 0 for a stream that says nothing or turns by other than quarters.
int QuarterTurnsClockwise(const AVStream *stream);

// The picture turned by quarter turns clockwise, its properties (time stamps, colours) kept and
// its pixel aspect turned with it. Planar pictures are turned as they are; others are turned
// as 4:2:0 or 4:4:4 YUV. Throws EncoderError when memory runs out.
FramePtr RotatePicture(const AVFrame *picture, int quarterTurns);
