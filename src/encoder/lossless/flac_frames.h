#pragma once
#include "ffmpeg_handles.h"

#include <QByteArray>
#include <array>
#include <cstdint>

// FLAC frames as a lossless join copies them into one stream.
//
// Each frame's header numbers it: by frame (fixed block size) or by its first sample (variable
// block size). Frames of several files run on only when numbered by sample, since a file's last
// frame may be shorter than its others; so every frame is rewritten with the variable numbering
// and its first sample in the joined stream, and both of its checksums (CRC-8 of the header,
// CRC-16 of the frame) are made again. The audio data is not touched.

// The STREAMINFO block's fields (the 34 bytes after the block header).
struct FlacStreamInfo
{
    int minBlockSize = 0;
    int maxBlockSize = 0;
    int minFrameSize = 0; // 0: not known
    int maxFrameSize = 0;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int64_t totalSamples = 0; // 0: not known
    std::array<uint8_t, 16> md5{};

    // From a stream's private data (FFmpeg keeps the STREAMINFO there); false when it is not one.
    static bool Read(const uint8_t *data, int size, FlacStreamInfo &info);
    QByteArray bytes() const;
};

// The frame's block size in samples, from its header; 0 when data is not a FLAC frame header.
int FlacBlockSize(const uint8_t *data, int size);

// Whether data is one whole FLAC frame: a header whose CRC-8 holds and a frame whose CRC-16 does.
bool FlacFrameIntact(const uint8_t *data, int size);

// The frame numbered by firstSample (variable block size) with both checksums made again;
// empty when data is not a FLAC frame.
QByteArray RenumberFlacFrame(const uint8_t *data, int size, int64_t firstSample);

// The MD5 of the decoded samples as FLAC keeps it (interleaved, little-endian, in whole bytes of
// the stream's bit depth), fed frame by frame through FFmpeg's FLAC decoder.
class FlacAudioDigest
{
public:
    explicit FlacAudioDigest(int bitsPerSample);
    ~FlacAudioDigest();
    FlacAudioDigest(const FlacAudioDigest &) = delete;
    FlacAudioDigest &operator=(const FlacAudioDigest &) = delete;

    // A new file: its decoder is set up from its stream's parameters. Throws EncoderError.
    void startFile(const AVCodecParameters *parameters);
    // Decodes the frame and adds its samples. Throws EncoderError when it does not decode.
    void add(const AVPacket *packet);
    std::array<uint8_t, 16> result();

private:
    void addDecoded();

    int bitsPerSample_;
    struct AVMD5 *md5_ = nullptr;
    CodecContextPtr decoder_;
    FramePtr frame_;
    QByteArray bytes_;
};
