#include "encoder_run.h"

#include "join_producer.h"
#include "output_writer.h"

#include <system_error>

namespace {
// Enough for a dozen or so full-size pictures, or some seconds of audio, between the two threads.
constexpr int64_t kQueueBytes = 8 * 1024 * 1024;

EncoderError UnexpectedError(const char *what)
{
    return EncoderError(ErrorOutputFailed, QStringLiteral("The join failed: %1").arg(QString::fromUtf8(what)));
}
} // namespace

EncoderRun::EncoderRun(JoinPlan plan)
    : plan_(std::move(plan)), writer_(std::make_unique<OutputWriter>(plan_)), queue_(kQueueBytes)
{
}

EncoderRun::~EncoderRun()
{
    stop();
}

void EncoderRun::start(std::function<void()> onStopped)
{
    onStopped_ = std::move(onStopped);
    running_ = true;
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error &error) {
        // No thread, no run: the caller gets the engine's error, not a foreign exception.
        running_ = false;
        throw UnexpectedError(error.what());
    }
    started_ = true;
}

void EncoderRun::stop()
{
    stopRequested_ = true;
    queue_.abort();
    if (worker_.joinable())
        worker_.join();
}

int64_t EncoderRun::bytesWritten() const
{
    return writer_ ? writer_->bytesWritten() : 0;
}

double EncoderRun::secondsWritten() const
{
    return writer_ ? writer_->secondsWritten() : 0;
}

std::optional<EncoderError> EncoderRun::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

void EncoderRun::fail(const EncoderError &error)
{
    {
        std::lock_guard lock(errorMutex_);
        if (!error_)
            error_ = error;
    }
    stopRequested_ = true;
    queue_.abort();
}

void EncoderRun::decode()
{
    try {
        JoinProducer producer(
            plan_.items, writer_->format(), [this](MediaUnit &&unit) { return queue_.push(std::move(unit)); },
            stopRequested_);
        producer.run();
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
}

void EncoderRun::work()
{
    std::thread decoder;
    try {
        decoder = std::thread([this] { decode(); });
    } catch (const std::system_error &error) {
        fail(UnexpectedError(error.what())); // an exception escaping this thread would end the program
    }
    try {
        MediaUnit unit;
        while (!stopRequested_ && queue_.pop(unit)) {
            const bool last = unit.kind == MediaUnit::Kind::End;
            writer_->write(unit, stopRequested_);
            unit = MediaUnit{};
            if (last)
                break;
        }
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
    queue_.abort(); // frees a decoder waiting for room
    if (decoder.joinable())
        decoder.join();

    if (error()) {
        writer_->abandon();
    } else {
        // Finished, or stopped: either way the file is completed up to where it got.
        try {
            writer_->finish();
        } catch (const EncoderError &error) {
            fail(error);
            writer_->abandon();
        }
    }
    running_ = false;
    if (onStopped_)
        onStopped_();
}
