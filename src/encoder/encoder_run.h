#pragma once
#include "encoder_error.h"
#include "join_plan.h"
#include "join_run.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class OutputFile;
class OutputWriter;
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
    EncoderRun(const EncoderRun &) = delete;
    EncoderRun &operator=(const EncoderRun &) = delete;

    // Checks the files in order (counted for checked()), gathers the tags they agree on and
    // creates the output. Throws EncoderError; returns early when stopped.
    void prepare() override;
    // onStopped runs on the worker thread as its very last step, after the output is in place
    // or removed.
    void start(std::function<void()> onStopped) override;
    // Asks the threads to end and waits for them. An output that was not complete by then is
    // removed, an older file of its name untouched.
    void stop() override;
    bool started() const override { return started_; }
    bool running() const override { return running_.load(); }
    bool prepared() const { return prepared_.load(); }

    // The check of the files: whether it goes on, and how far it got.
    bool checking() const override { return started_ && !prepared_.load() && running_.load(); }
    int checkedFiles() const override { return checked_.load(); }
    int fileCount() const override { return int(plan_.items.size()); }
    // The summed length of the files, known once they are checked.
    double inputSeconds() const override { return inputSeconds_.load(); }

    int64_t bytesWritten() const override;
    double secondsWritten() const override;
    std::optional<EncoderError> error() const override;
    // Whether the error came while the files were checked and the output created, before
    // anything was encoded.
    bool failedWhilePreparing() const override { return failedWhilePreparing_.load(); }
    // What was skipped on the way ("3 damaged packets in 'x.mp3' were skipped").
    QStringList warnings() const override;
    // The encoder threads the run uses.
    int encodingThreads() const { return threads_; }

private:
    void work();
    void decode(SegmentSplitter &splitter);
    void encodeSegments();
    void fail(const EncoderError &error);
    void warn(const QString &warning);
    // Completes the output and puts it in place, or removes it.
    void conclude();

    JoinPlan plan_;
    std::unique_ptr<OutputFile> output_;   // declared before the writer, which writes into it
    std::unique_ptr<OutputWriter> writer_;
    std::atomic<OutputWriter *> liveWriter_{nullptr}; // the writer once made, for the statistics
    int threads_ = 1;
    std::unique_ptr<SegmentBoard> board_;
    std::thread worker_;
    std::function<void()> onStopped_;
    bool started_ = false;
    std::atomic<bool> prepared_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> checked_{0};
    std::atomic<double> inputSeconds_{0};
    std::atomic<bool> failedWhilePreparing_{false};
    std::mutex concludeMutex_; // a stop and the output's completion never cross
    mutable std::mutex errorMutex_;
    std::optional<EncoderError> error_;
    QStringList warnings_;
};
