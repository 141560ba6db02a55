#pragma once
#include "join_run.h"

#include <atomic>
#include <memory>
#include <vector>

class OutputWriter;
struct ItemLoudness;
class SegmentBoard;
class SegmentSplitter;

// One join. prepare() opens and checks every file and creates the output; the worker thread
// then writes while a decoder thread lays the files on one time line, cut into segments, and
// encoder threads encode the segments side by side. When start() comes
// without prepare(), the worker prepares first, so a long list is checked off the caller's
// thread and can be stopped while that goes on.
class EncoderRun : public JoinRun
{
public:
    explicit EncoderRun(JoinPlan plan);
    // Stops and waits for the threads; removes an output that was never completed.
    ~EncoderRun() override;

    // Checks the files in order (counted for checkedFiles()), gathers the tags they agree on and
    // creates the output. Throws EncoderError; returns early when stopped.
    void prepare() override;

    int64_t bytesWritten() const override;
    double secondsWritten() const override;

private:
    void runJoin() override;
    void finishOutput() override;
    void abandonOutput() override;
    void interrupt() override;
    // Measures the items' loudness side by side (each counted as checked when measured) and
    // gives each its gain, naming those the peak ceiling holds below the target. Throws
    // EncoderError; false when stopped.
    bool evenOutLoudness();
    // Measures the items at the positions given, side by side, into measured (as long as the
    // items); counting: each is counted as checked once measured. Throws EncoderError; false
    // when stopped.
    bool measureLoudness(const std::vector<size_t> &which, bool truePeak, bool counting,
                         std::vector<ItemLoudness> &measured);
    void decode(SegmentSplitter &splitter);
    void encodeSegments();

    std::unique_ptr<OutputWriter> writer_;
    std::atomic<OutputWriter *> liveWriter_{nullptr}; // the writer once made, for the statistics
    int threads_ = 1;
    std::unique_ptr<SegmentBoard> board_;
};
