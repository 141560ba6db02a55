#pragma once
#include "encoder_error.h"
#include "join_plan.h"
#include "unit_queue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class OutputWriter;

// One join: made ready by the constructor (output created, header written), then run on a
// worker thread that encodes and writes while a second thread decodes the next input ahead.
class EncoderRun
{
public:
    // Throws EncoderError when the output cannot be created.
    explicit EncoderRun(JoinPlan plan);
    // Stops and waits for the threads; removes an output that was created but never started.
    ~EncoderRun();
    EncoderRun(const EncoderRun &) = delete;
    EncoderRun &operator=(const EncoderRun &) = delete;

    // onStopped runs on the worker thread as its very last step, after the output is released.
    void start(std::function<void()> onStopped);
    // Asks the threads to end and waits for them; the output is closed when it returns.
    void stop();
    bool started() const { return started_; }
    bool running() const { return running_.load(); }

    int64_t bytesWritten() const;
    double secondsWritten() const;
    std::optional<EncoderError> error() const;

private:
    void work();
    void decode();
    void fail(const EncoderError &error);

    JoinPlan plan_;
    std::unique_ptr<OutputWriter> writer_;
    UnitQueue queue_;
    std::thread worker_;
    std::function<void()> onStopped_;
    bool started_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    mutable std::mutex errorMutex_;
    std::optional<EncoderError> error_;
};
