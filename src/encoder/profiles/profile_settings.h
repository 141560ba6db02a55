#pragma once
#include "output_container.h"

#include <QString>

// What a profile asks of the output. Audio only unless hasVideo.
struct ProfileSettings
{
    QString container = QStringLiteral("asf"); // FFmpeg muxer name: asf, mp3, ipod (M4A/M4B), ogg, flac, mp4, matroska
    QString extension;                         // the output's; empty for ASF (the list type's .wma or .wmv)
    QString audioCodec = QStringLiteral("wmav2"); // FFmpeg encoder name
    int audioBitRate = 128000;                     // bits per second
    int audioQuality = -1;                         // variable bit rate at this quality (LAME's -V) instead, when 0 or more
    int sampleRate = 44100; // 0: the items' common rate, 44.1 kHz when they differ
    int channels = 2;
    bool hasVideo = false;
    QString videoCodec = QStringLiteral("wmv2");
    int videoBitRate = 0;
    int videoQuality = 0; // constant quality (x264's CRF) in place of the bit rate, when above 0
    int width = 0;
    int height = 0;
    int frameRateNumerator = 0; // frames per second = numerator / denominator
    int frameRateDenominator = 1;

    // A size of 0x0 or a rate of 0 means "the same as the first item": the join takes it from
    // the first file's picture.
    bool sizeOfFirstItem() const { return width == 0 && height == 0; }
    bool rateOfFirstItem() const { return frameRateNumerator == 0; }
    const OutputContainer &outputContainer() const { return OutputContainer::Of(container); }
    bool asf() const { return outputContainer().isAsf(); }
};
