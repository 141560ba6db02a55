#pragma once
#include "lossless_join_format.h"

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/rational.h>
}

#include <memory>

// What a file's opening found out about its copied streams, kept so that the copy can open the
// same file again without working it out a second time (which decodes pictures).
struct LosslessStreams
{
    LosslessJoinFormat format;
    unsigned streamCount = 0;
    std::shared_ptr<const AVCodecParameters> audio; // nullptr when absent
    std::shared_ptr<const AVCodecParameters> video;
    AVRational audioTimeBase{1, 1};
    AVRational videoTimeBase{1, 1};
    AVRational videoAspect{0, 1};
};
