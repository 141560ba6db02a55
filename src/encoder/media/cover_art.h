#pragma once
#include <QByteArray>

extern "C" {
#include <libavcodec/codec_id.h>
}

// A file's cover picture as its container holds it (an attached picture: JPEG or PNG bytes).
struct CoverArt
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    QByteArray data; // empty: no cover

    bool empty() const { return data.isEmpty(); }
    bool operator==(const CoverArt &other) const { return codec == other.codec && data == other.data; }
};
