#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/rational.h>
}

struct AVFormatContext;
struct AVPacket;

// What decides whether files can be joined by copying their packets into one ASF file, or MP3
// files into one MP3 file.
//
// MP3: every file is an MP3 file (MPEG audio Layer III) with the first file's sample rate and
// channels; the bit rate may differ from frame to frame anyway. The output is the frames as they
// are with one header for the whole (the first file's encoder delay, the last file's padding),
// so only the first file's start and the last file's end are trimmed by players; the other
// files' own delay and padding stay at the seams, as MP3 has no way to say more. A file whose
// first frame takes bits from before its start (see takesBitsFromBefore) cannot follow another.
//
// FLAC: every file is a FLAC file with the first file's sample rate, channels and bit depth. The
// frames stand alone; they are renumbered into one stream (flac_frames.h) behind one STREAMINFO
// with the total length and the MD5 of all the samples, so the output decodes to exactly the
// files' samples, one after the other.
//
// MP4: for a WMV list, every file is an MP4 (or QuickTime) clip of H.264 or H.265 video with the
// first file's codec, picture size, frame rate (within 0.1%) and codec parameters byte for byte
// (the same SPS and PPS, hence the same profile, level and pixel format), and AAC audio with the
// first file's settings, or no audio in any; each file after the first starts with a key frame.
// For a WMA list, AAC in MP4 (.m4a, .m4b) with the same AudioSpecificConfig. The output is an MP4
// file with the time stamps running on, its index in front and a chapter per file. Each AAC file
// starts with the encoder's priming frame, which only the first file's edit list hides: the
// others keep theirs (some 23 ms) at the seams, as FFmpeg's MP4 writer has one edit per track.
//
// The output has one header, so every file must be playable with the first file's stream
// parameters: FFmpeg's WMA decoders (wmadec.c, wma.c) are set up once from the codec, sample
// rate, channel count, bit rate (it picks the coding tables and band layout), block alignment
// (every packet is one superframe of exactly that size) and the codec private data (the encode
// options: exponent coding, bit reservoir, variable block lengths). The WMV decoders are set up
// from the codec, picture size and private data (sequence header, coding switches); the frame
// rate is compared too, so the whole output plays at one rate. Hence the rule:
//
//  - WMA list: every file is an ASF file whose (best) audio stream is WMA version 1 or 2 (FFmpeg's
//    wmav1/wmav2, the WMA 7 to 9 standard codec) with the first file's codec, sample rate, channels, bit rate, block alignment
//    and private data, byte for byte. WMA Pro, Lossless and Voice are left out: their decoders
//    number the packets and would report the jump at each join as packet loss.
//  - WMV list: every file is an ASF file whose video is a Windows Media video codec (WMV 7/8/9,
//    VC-1, MS MPEG-4) with the first file's codec, picture size, frame rate and private data;
//    either every file has audio, with the first file's audio parameters as above, or none has.
//  - No file is DRM-protected.
//
// At each join the decoders must also take the next file's first packet after the previous
// file's last one; LosslessJoinCheck and LosslessJoinCopier see to that (a video file starts
// with a key frame; WMA with a bit reservoir is test-decoded across the join).
class LosslessJoinFormat
{
public:
    // Reads the container and the best audio and video streams (cover art is not video).
    static LosslessJoinFormat Read(AVFormatContext *context);

    // Why the file cannot be in a lossless join of that list type at all, starting with
    // fileName ("04 vier.mp3: MP3 audio, not WMA"); empty when it can.
    QString unfitReason(const QString &fileName, bool video) const;
    // Whom a file is held against in a reason: the first item, or the items after it when the
    // first item is the odd one out.
    enum class Against { FirstItem, ItemsAfter };
    // Why the file cannot follow first in one output ("t7.wma: 96 kbps, the first item has
    // 128 kbps"); empty when it can. Both formats have passed unfitReason.
    QString mismatchReason(const QString &fileName, const LosslessJoinFormat &first, bool video,
                           Against against = Against::FirstItem) const;

    // The container (FFmpeg's muxer) a lossless join of such files writes: "asf"; for a WMA list
    // "mp3" from MP3 files, "flac" from FLAC files, "ipod" (.m4a) from AAC in MP4; for a WMV list
    // "mp4" from MP4 clips.
    QString outputContainer(bool video) const;
    // An MP3 frame whose data begins in the frames before it (the first frame of a file cut from
    // a longer stream without re-encoding): after another file it would decode from that file's bytes.
    bool takesBitsFromBefore(const AVPacket &packet) const;

    // Samples in one WMA or MP3 frame, as the decoder makes them; 1 for FLAC, whose frames are
    // counted in samples (0 for other audio).
    int audioFrameLength() const;
    // Superframes carry their frames' bits across packet borders.
    bool usesBitReservoir() const;
    // Whether the file's header indexes every packet with its size and times (MP4), so that
    // nothing about its streams needs packets to be read.
    bool indexedByHeader() const;
    // WMA frames that the decoder completes with this packet.
    int audioFramesIn(const AVPacket &packet) const;
    // How long a whole packet of a copied stream plays, in seconds: the samples its frames
    // decode to, else its own duration, else (a picture) one frame.
    double packetSeconds(const AVPacket &packet, AVRational timeBase, bool isVideo) const;
    // The decoder refuses a packet shorter than one superframe: such a packet is damaged (a
    // cut-off file end) and is left out of a lossless join rather than copy the error along.
    bool isDamagedAudio(const AVPacket &packet) const;

    QString container; // FFmpeg's name of the container: "asf", "mp3", "wav", ...
    bool isProtected = false;

    int audioStream = -1;
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    int64_t audioBitRate = 0;
    int blockAlign = 0;
    QByteArray audioExtradata;
    int bitsPerSample = 0; // FLAC's bit depth
    int audioFrameSize = 0; // AAC's samples per frame, where the file says

    int videoStream = -1;
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    int64_t videoBitRate = 0;
    QByteArray videoExtradata;
};
