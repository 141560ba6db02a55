#pragma once
#include "ffmpeg_handles.h"

#include <QString>
#include <cstdint>

// Reads one media file and decodes its audio and/or video stream, frame by frame, in file order.
class SourceDecoder
{
public:
    enum class FrameKind { Audio, Video, End };

    // Opens the file and the decoders of the wanted streams that exist. Throws EncoderError when
    // the file cannot be opened, or when wantAudio && requireAudio and it has no decodable audio.
    SourceDecoder(const QString &path, bool wantAudio, bool wantVideo, bool requireAudio);
    SourceDecoder(const SourceDecoder &) = delete;
    SourceDecoder &operator=(const SourceDecoder &) = delete;

    bool hasAudio() const { return audio_.context != nullptr; }
    bool hasVideo() const { return video_.context != nullptr; }
    // Start of each stream in microseconds; 0 when the file does not say.
    int64_t audioStartMicroseconds() const;
    int64_t videoStartMicroseconds() const;
    AVRational audioTimeBase() const;
    AVRational videoTimeBase() const;
    // Typical frame duration in microseconds, for frames that carry none.
    int64_t videoFrameMicroseconds() const;
    // The container's length in seconds (0 when unknown).
    double durationSeconds() const;
    QString path() const { return path_; }

    // The next decoded frame into frame (unreferenced first). Corrupt packets are skipped the
    // way players skip them; a stream that yields nothing but errors throws EncoderError.
    FrameKind next(AVFrame *frame);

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
    int findVideoStream() const;
    // Receives a frame from decoder if one is ready.
    bool receive(Decoder &decoder, AVFrame *frame);
    void sendPacket(Decoder &decoder, const AVPacket *packet);
    void checkYield(const Decoder &decoder, const char *kind) const;

    QString path_;
    InputFormatPtr format_;
    Decoder audio_;
    Decoder video_;
    PacketPtr packet_;
    Decoder *pending_ = nullptr; // the decoder that was last fed
    bool endOfInput_ = false;
};
