#pragma once
#include "ffmpeg_handles.h"
#include "output_format.h"
#include "picture_scaler.h"
#include "profile_settings.h"

#include <atomic>
#include <cstdint>
#include <functional>

class SegmentBoard;
struct Segment;

// One worker's encoders. Each segment is encoded with encoders opened for it alone: the audio
// starting with the frame in front of the segment, whose packet is dropped, the pictures with a
// key frame. The packets stay with the segment for the writer.
class SegmentEncoder
{
public:
    struct Setup
    {
        ProfileSettings settings;
        OutputFormat format;
        int audioFrameSize = 2048;
        int64_t primingSamples = 0;
        bool overlapCodec = true;
        bool globalHeader = false;
        // Whether the packets of the frames in front of a segment are dropped here (the WMA
        // codecs, one packet per frame) or kept for the writer, which keeps of them what the
        // previous segment's encoder did not write (an encoder that holds frames back).
        bool dropLead = true;
        // Where packets go as they are made, when one encoder writes the whole join; otherwise
        // they stay with their segment.
        std::function<void(PacketPtr &packet, bool audio)> sink;
    };

    explicit SegmentEncoder(const Setup &setup);
    SegmentEncoder(const SegmentEncoder &) = delete;
    SegmentEncoder &operator=(const SegmentEncoder &) = delete;

    // Takes the segment's units from the board as they come and encodes them. Throws
    // EncoderError; returns early when stopped.
    void encode(Segment &segment, SegmentBoard &board, const std::atomic<bool> &stopRequested);

private:
    void addSamples(const AVFrame *frame, int first, int end);
    void addSilence(int64_t samples);
    void sendAudioFrame();
    void completeAudio();
    void encodePictures(const AVFrame *picture, int64_t first, int64_t end, const std::atomic<bool> &stopRequested);
    void drain(AVCodecContext *encoder, bool audio);

    Setup setup_;
    PictureScaler scaler_; // fits the decoded pictures into the output size
    Segment *segment_ = nullptr;
    CodecContextPtr audioEncoder_;
    CodecContextPtr videoEncoder_;
    FramePtr audioFrame_;     // the frame being filled, one codec frame long
    int filled_ = 0;          // samples in it
    int64_t framePosition_ = 0; // encoder input position of its first sample
    int prerollPackets_ = 0;  // packets still to drop
    PacketPtr packet_;
};
