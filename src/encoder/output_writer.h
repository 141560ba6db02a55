#pragma once
#include "ffmpeg_handles.h"
#include "join_plan.h"
#include "media_unit.h"
#include "output_format.h"

#include <atomic>
#include <vector>

// The joined media: the profile's encoders and the ASF muxer, with one chapter (ASF marker) per
// joined file and the header's tags. Takes MediaUnits in time-line order and writes through an
// AVIOContext it does not own (an OutputFile's).
class OutputWriter
{
public:
    // Sets up the encoders and writes the header. Throws EncoderError.
    OutputWriter(const JoinPlan &plan, AVIOContext *io);
    ~OutputWriter();
    OutputWriter(const OutputWriter &) = delete;
    OutputWriter &operator=(const OutputWriter &) = delete;

    // The raw formats the encoders take.
    OutputFormat format() const { return format_; }

    // Throws EncoderError. stopRequested is checked between pictures of a long hold.
    void write(MediaUnit &unit, const std::atomic<bool> &stopRequested);
    // Flushes the encoders and completes the media (index, header with the final lengths and
    // markers). Throws EncoderError.
    void finish();
    // Lets go of the media without completing it (after a failure or a stop).
    void abandon();

    int64_t bytesWritten() const { return bytesWritten_.load(std::memory_order_relaxed); }
    double secondsWritten() const { return secondsWritten_.load(std::memory_order_relaxed); }

private:
    struct FormatContextDeleter {
        void operator()(AVFormatContext *context) const;
    };
    using OutputContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;

    void openAudio();
    void openVideo();
    void addChapters(const JoinPlan &plan);
    void writeSilence(int64_t samples);
    void writeSamples(const AVFrame *frame);
    void encodeAudio(bool final);
    void encodeVideo(const AVFrame *picture, int64_t index);
    void drain(AVCodecContext *encoder, AVStream *stream);
    // Places a packet on the file's time line and hands it to the muxer.
    void writePacket(AVStream *stream);
    void writePendingAudio(int64_t endMilliseconds);
    void checkOutput(int result);
    void updateStatistics();
    // Milliseconds of the file's time line for a sample position counted from the first sample
    // the listener hears.
    int64_t millisecondsAt(int64_t samples) const;

    QString path_;
    ProfileSettings settings_;
    OutputFormat format_;
    OutputContextPtr output_;
    CodecContextPtr audioEncoder_;
    CodecContextPtr videoEncoder_;
    AVStream *audioStream_ = nullptr;
    AVStream *videoStream_ = nullptr;
    AudioFifoPtr fifo_;
    FramePtr audioFrame_;
    FramePtr silence_;
    PacketPtr packet_;
    PacketPtr pendingAudio_;      // the latest audio packet, held back until it is known not to be the last
    int audioFrameSize_ = 0;
    int64_t audioPts_ = 0;        // next encoder input sample, including the priming frame
    int64_t primingSamples_ = 0;  // silence in front that the decoder swallows
    bool overlapCodec_ = false;   // a codec whose frames are rebuilt from two packets
    int leadPackets_ = 0;         // packets the decoder swallows before the first sample heard
    int leadWritten_ = 0;
    int64_t keyFrameAt_ = -1;     // first picture of the latest file
    int64_t videoFrames_ = 0;
    std::vector<bool> chapterReached_;
    std::atomic<int64_t> bytesWritten_{0};
    std::atomic<double> secondsWritten_{0};
};
