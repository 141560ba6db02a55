#pragma once
#include "ffmpeg_handles.h"
#include "lossless_join_format.h"

#include <QString>

// Whether a packet that a lossless join would copy is whole, by its format's own means: the
// reader's own mark of a cut-off packet; an MP3 frame's sync and the length its header gives;
// a FLAC frame's two checksums; H.264/H.265 pictures of MP4 and Matroska, whose NAL units must
// fill the packet exactly by their length fields; and, for audio that has no checksum of its own
// (AAC, Opus, Vorbis), a trial decode. A damaged packet copied as it is would be heard or seen as
// a fault in the output; the join leaves it out and says so.
//
// One PacketCheck follows one stream of one file in order (the trial decoder keeps its state).
class PacketCheck
{
public:
    // parameters: the stream's, for the trial decoder; video says whether it is the picture
    // stream. Checks nothing format-specific for formats it does not know.
    PacketCheck(const LosslessJoinFormat &format, const AVCodecParameters *parameters, bool video);
    ~PacketCheck();
    PacketCheck(const PacketCheck &) = delete;
    PacketCheck &operator=(const PacketCheck &) = delete;

    // Whether the packet is damaged.
    bool damaged(const AVPacket &packet);

private:
    bool mp3FrameDamaged(const AVPacket &packet) const;
    bool nalUnitsDamaged(const AVPacket &packet) const;
    bool trialDecodeFails(const AVPacket &packet);

    enum class Kind { Generic, Mp3, Flac, NalUnits, AnnexB, TrialDecode };
    Kind kind_ = Kind::Generic;
    int nalLengthSize_ = 4;
    CodecContextPtr decoder_;
    FramePtr frame_;
};
