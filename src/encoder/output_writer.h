#pragma once
#include "ffmpeg_handles.h"
#include "join_plan.h"
#include "media_unit.h"
#include "output_format.h"

#include <atomic>
#include <vector>

// The output file: the profile's encoders and the ASF muxer, with one chapter (ASF marker) per
// joined file. Takes MediaUnits in time-line order.
class OutputWriter
{
public:
    // Creates the output file and writes its header. Throws EncoderError.
    explicit OutputWriter(const JoinPlan &plan);
    // Closes the file if still open; removes it if it was never finished (nor abandoned).
    ~OutputWriter();
    OutputWriter(const OutputWriter &) = delete;
    OutputWriter &operator=(const OutputWriter &) = delete;

    // The raw formats the encoders take.
    OutputFormat format() const { return format_; }

    // Throws EncoderError. stopRequested is checked between pictures of a long hold.
    void write(MediaUnit &unit, const std::atomic<bool> &stopRequested);
    // Flushes the encoders and completes the file (index, header with the final lengths and markers).
    void finish();
    // Releases the file without completing it (after a failure).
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
    void checkOutput(int result);
    void updateStatistics();
    void closeFile(bool removeIfNew);

    QString path_;
    ProfileSettings settings_;
    bool finished_ = false;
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
    int audioFrameSize_ = 0;
    int64_t audioPts_ = 0;        // next encoder input sample, including the priming frame
    int64_t primingSamples_ = 0;  // silence in front that the decoder swallows
    int64_t keyFrameAt_ = -1;     // first picture of the latest file
    int64_t videoFrames_ = 0;
    std::vector<bool> chapterReached_;
    std::atomic<int64_t> bytesWritten_{0};
    std::atomic<double> secondsWritten_{0};
};
