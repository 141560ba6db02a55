#pragma once
#include "audio_resampler.h"
#include "join_plan.h"
#include "join_warning.h"
#include "picture_buffer_pool.h"
#include "media_unit.h"
#include "output_format.h"

#include <atomic>
#include <functional>
#include <vector>

class SourceDecoder;

// Decodes the files one after the other and lays them end to end on one time line: every
// decoded sample in order, pictures at the output frame rate, and each file padded (silence,
// or its last picture held) to the longer of its audio and video, so the next file starts with
// both together.
class JoinProducer
{
public:
    // The sink returns false when the receiver has gone; the producer then stops.
    using Sink = std::function<bool(MediaUnit &&)>;
    // Told what was skipped in a file once the file is done ("3 damaged packets in ...").
    using Report = std::function<void(const JoinWarning &)>;

    JoinProducer(const std::vector<JoinItem> &items, const OutputFormat &format, Sink sink,
                 const std::atomic<bool> &stopRequested, Report report = {}, bool skipDamaged = false);
    ~JoinProducer();

    // Throws EncoderError, said of the file it is about. Returns early when stopped.
    void run();

private:
    bool joinItem(int index);
    bool deliver(MediaUnit &&unit);
    bool emitSilence(int64_t samples);
    // A decoded picture, or a fitted one (black).
    bool emitPicture(const AVFrame *picture, int64_t endFrame, bool fitted = false);
    bool emitSamples(std::vector<FramePtr> frames, int64_t &counted);
    // Output frame nearest to a time given as an item-start sample position plus microseconds.
    int64_t frameAt(int64_t samplePosition, int64_t microseconds) const;
    // First output frame at or after a sample position.
    int64_t frameAtOrAfter(int64_t samplePosition) const;
    bool stopped() const { return stopRequested_.load(std::memory_order_relaxed) || sinkGone_; }
    // Holds what an item yielded against what it promised: reports a loss or a header's false
    // claim, and throws EncoderError for a damaged item that yields nothing or much less than
    // it promises, unless damaged items are joined as far as they go.
    void checkItemLength(int index, const SourceDecoder &decoder, int64_t samples);
    void report(int index, JoinWarning::Kind kind, double amount, const QString &description) const;

    const std::vector<JoinItem> &items_;
    OutputFormat format_;
    Sink sink_;
    const std::atomic<bool> &stopRequested_;
    Report report_;
    bool skipDamaged_ = false;
    bool sinkGone_ = false;
    int64_t position_ = 0;  // samples laid down so far
    int64_t nextFrame_ = 0; // first output frame not yet given a picture
    FramePtr black_; // of the output size, made once
    SampleBufferPool sampleBuffers_; // for every file's converter
    PictureBufferPool pictureBuffers_; // for every file's video decoder
};
