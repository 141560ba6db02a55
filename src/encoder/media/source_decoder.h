#pragma once
#include "ffmpeg_handles.h"
#include "join_warning.h"
#include "cover_art.h"
#include "media_tags.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class HdrToneMapper;
class PictureBufferPool;

// Reads one media file and decodes its audio and/or video stream, frame by frame, in file order.
class SourceDecoder
{
public:
    enum class FrameKind { Audio, Video, End };

    // Opens the file and the decoders of the wanted streams that exist. Throws EncoderError when
    // the file cannot be opened, or when wantAudio && requireAudio and it has no decodable audio;
    // the description says in plain words what is wrong with which file.
    // pictures, when given, supplies the video decoder's picture buffers and must outlive it.
    // outputWidth and outputHeight, when given, are the size the pictures are fitted into: a
    // picture much larger than that costs more to decode than to fit and encode, and is decoded
    // on several threads; an HDR picture is brought down to its fitted size before its tones are
    // mapped.
    SourceDecoder(const QString &path, bool wantAudio, bool wantVideo, bool requireAudio,
                  PictureBufferPool *pictures = nullptr, int outputWidth = 0, int outputHeight = 0);
    ~SourceDecoder();
    SourceDecoder(const SourceDecoder &) = delete;
    SourceDecoder &operator=(const SourceDecoder &) = delete;

    bool hasAudio() const { return audio_.context != nullptr; }
    bool hasVideo() const { return video_.context != nullptr; }
    // Start of each stream in microseconds; 0 when the file does not say.
    int64_t audioStartMicroseconds() const;
    int64_t videoStartMicroseconds() const;
    AVRational audioTimeBase() const;
    // The audio's sample rate as decoded (0 without audio).
    int audioSampleRate() const;
    AVRational videoTimeBase() const;
    // The picture's size as shown (upright) and frame rate as the file gives them (0 when it
    // does not).
    int videoWidth() const;
    int videoHeight() const;
    AVRational videoFrameRate() const;
    // Typical frame duration in microseconds, for frames that carry none.
    int64_t videoFrameMicroseconds() const;
    // The container's length in seconds (0 when unknown).
    double durationSeconds() const;
    // The length the file's header gives, in seconds; 0 when it gives none and the container's
    // length is only guessed from the bit rate.
    double headerSeconds() const;
    // Where the video stream ends by the container's account, in microseconds of the file's
    // time stamps (stream start plus its duration, else the file's); AV_NOPTS_VALUE when the
    // container does not say or only guessed it from the bit rate.
    int64_t videoEndMicroseconds() const;
    // The audio's length as an MP4 or QuickTime file states it exactly (its edit list leaves out
    // the codec's priming and the padding of its last frame), in samples at rate; -1 when the
    // file is of another kind or does not say.
    int64_t audioStatedSamples(int rate) const;
    // The file's descriptive tags (the container's, else its audio stream's); no title.
    MediaTags tags() const;
    // The cover picture the file carries (the first attached picture); empty when none.
    CoverArt coverArt() const;
    QString path() const { return path_; }

    // The next decoded frame into frame (unreferenced first). Corrupt packets are skipped the
    // way players skip them, and counted; a stream that yields nothing but errors throws
    // EncoderError.
    // Pictures come upright (one a phone stored lying down is turned as the file says) and in
    // the standard range (HDR pictures are tone-mapped).
    FrameKind next(AVFrame *frame);

    // Packets skipped because they would not decode.
    int damagedPackets() const { return audio_.errors + video_.errors; }
    // Where unreadable data cut the file short, in microseconds from its start; -1 when the
    // file was read to its end.
    int64_t damagedFromMicroseconds() const { return damagedFrom_; }
    // The two above as warnings, of no item yet ("3 damaged packets in 'x.mp3' were skipped").
    QList<JoinWarning> damageWarnings() const;

private:
    struct Decoder
    {
        CodecContextPtr context;
        int streamIndex = -1;
        int64_t frames = 0;
        int errors = 0;
        bool flushed = false; // end of stream sent
        bool finished = false; // every frame received
    };

    void openDecoder(Decoder &decoder, int streamIndex);
    FrameKind nextDecoded(AVFrame *frame);
    int findAudioStream() const;
    int findVideoStream() const;
    // Receives a frame from decoder if one is ready.
    bool receive(Decoder &decoder, AVFrame *frame);
    void sendPacket(Decoder &decoder, const AVPacket *packet);
    // kind: what the stream holds, for the message ("audio", "video").
    void checkYield(const Decoder &decoder, const QString &kind) const;
    // A position in the file for messages ("01:23").
    QString positionText() const;

    QString path_;
    PictureBufferPool *pictures_ = nullptr;
    InputFormatPtr format_;
    Decoder audio_;
    Decoder video_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::unique_ptr<HdrToneMapper> toneMapper_; // made at the first HDR picture
    int videoTurns_ = 0; // quarter turns clockwise that show the pictures upright
    PacketPtr packet_;
    Decoder *pending_ = nullptr; // the decoder that was last fed
    bool endOfInput_ = false;
    int64_t startMicroseconds_ = 0; // the file's first time stamp
    int64_t position_ = 0;          // time of the last packet read, from the file's start
    int64_t damagedFrom_ = -1;
};
