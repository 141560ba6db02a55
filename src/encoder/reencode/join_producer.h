#pragma once
#include "audio_resampler.h"
#include "join_plan.h"
#include "join_warning.h"
#include "picture_buffer_pool.h"
#include "media_unit.h"
#include "output_format.h"

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class SourceDecoder;

// Decodes the files one after the other and lays them end to end on one time line: every
// decoded sample in order, pictures at the output frame rate, and each file padded (silence,
// or its last picture held) to the longer of its audio and video, so the next file starts with
// both together. In a video join every file starts on an output frame with its own first
// picture and ends with its own last one; a file lasts as long as its video (or its audio, when
// that runs on past the video by more than a codec's padding), and the files' lengths are
// added unrounded, so the output's length is theirs to within a frame however many there are.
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
    // The item's audio goes through a queue that holds back its newest samples in a video
    // join, so that what runs on past the video's end can still be left out; counted adds up
    // the samples queued.
    bool queueAudio(MediaUnit &&unit, int64_t &counted);
    bool queueSilence(int64_t samples, int64_t &counted);
    bool queueSamples(std::vector<FramePtr> frames, int64_t &counted);
    // Hands over samples from the queue (silence once it is empty); the rest stays queued.
    bool releaseAudio(int64_t samples);
    // A decoded picture, or a fitted one (black).
    bool emitPicture(const AVFrame *picture, int64_t endFrame, bool fitted = false);
    // Output frames in a number of microseconds, to the nearest.
    int64_t framesIn(int64_t microseconds) const;
    // The sample position an output frame starts at (rounded down, so the frame at or after it
    // is that frame).
    int64_t samplesAtFrame(int64_t frame) const;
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
    int64_t laidMicroseconds_ = 0; // a video join's files' lengths, added without rounding
    std::deque<MediaUnit> audioQueue_; // the current item's samples not yet handed over
    int64_t queuedSamples_ = 0;
    int64_t releasedSamples_ = 0; // of the current item, handed over
    int64_t holdBack_ = 0; // samples the queue keeps back
    FramePtr black_; // of the output size, made once
    SampleBufferPool sampleBuffers_; // for every file's converter
    PictureBufferPool pictureBuffers_; // for every file's video decoder
};
