#pragma once
#include "ffmpeg_handles.h"
#include "flac_frames.h"

#include <QString>
#include <functional>
#include <memory>

// FLAC files' frames as one FLAC stream: every frame stands alone, so each is numbered anew to
// follow the ones before, and the whole gets one STREAMINFO with the total length, the block
// and frame sizes met and the MD5 of all the samples: the output decodes to exactly the files'
// samples, one after the other. The latest frame is held back: the last one takes the final
// STREAMINFO to the muxer, which rewrites the header with it.
class FlacStreamJoin
{
public:
    using Write = std::function<void(AVPacket *packet)>;

    // From the first file's stream. Throws EncoderError (naming fileName) when it has no STREAMINFO.
    FlacStreamJoin(const AVCodecParameters *first, const QString &fileName);
    ~FlacStreamJoin();
    FlacStreamJoin(const FlacStreamJoin &) = delete;
    FlacStreamJoin &operator=(const FlacStreamJoin &) = delete;

    // A new file begins; its frames are decoded for the digest with its own parameters.
    void startFile(const AVCodecParameters *parameters);
    // The frame numbered to follow the ones before, its samples added to the digest. Throws
    // EncoderError naming fileName when it cannot be read.
    PacketPtr renumber(const AVPacket *packet, const QString &fileName);
    // Takes the renumbered frame (its reference moved out of packet) and writes the one held
    // before it.
    void hold(AVPacket *packet, const Write &write);
    // Writes the held frame, the last, with the final STREAMINFO.
    void finish(const Write &write);

private:
    void writeFrame(AVPacket *packet, bool last, const Write &write);

    FlacStreamInfo info_; // the first file's, for the output's
    std::unique_ptr<FlacAudioDigest> digest_;
    int64_t next_ = 0;    // the next frame's first sample
    int minBlock_ = 0;
    int maxBlock_ = 0;
    int minFrame_ = 0;
    int maxFrame_ = 0;
    PacketPtr held_;      // the latest frame, written once the next one comes
};
