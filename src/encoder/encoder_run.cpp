/*
 * Runs a join on two threads: the worker prepares if needed, then writes the units that a decoder
 * thread pushes into a queue of limited size. An error on either thread goes to fail(), which
 * raises the stop flag and aborts the queue so that both loops end. The worker then joins the
 * decoder, and conclude() commits or discards the output. Errors and warnings are shared under
 * errorMutex_, the progress figures through atomics.
 */
#include "encoder_run.h"

#include "join_producer.h"
#include "output_file.h"
#include "output_writer.h"
#include "shared_tags.h"
#include "source_decoder.h"

#include <system_error>

namespace {
// Enough for a dozen or so full-size pictures, or some seconds of audio, between the two threads.
constexpr int64_t kQueueBytes = 8 * 1024 * 1024;

// Gives foreign exceptions the one error type that error() can hold.
EncoderError UnexpectedError(const char *what)
{
    return EncoderError(ErrorOutputFailed, QStringLiteral("The join failed: %1").arg(QString::fromUtf8(what)));
}
} // namespace

EncoderRun::EncoderRun(JoinPlan plan) : plan_(std::move(plan)), queue_(kQueueBytes)
{
}

EncoderRun::~EncoderRun()
{
    // The worker must have ended before its objects go, and the writer goes before the output it
    // writes into.
    stop();
    writer_.reset();
    output_.reset();
}

void EncoderRun::prepare()
{
    // Every file is opened once now, so a bad one stops the join before anything is written.
    SharedTags shared;
    double seconds = 0;
    for (JoinItem &item : plan_.items) {
        // A stop takes effect between two files. Returning leaves prepared_ false, so work() skips
        // the writing.
        if (stopRequested_)
            return;
        const SourceDecoder probe(item.path, true, plan_.settings.hasVideo, !plan_.settings.hasVideo);
        item.probedSeconds = probe.durationSeconds();
        seconds += item.probedSeconds;
        shared.add(probe.tags());
        ++checked_;
    }
    // Stored once as the full sum, so a reader never sees a partial length.
    inputSeconds_ = seconds;

    plan_.tags = shared.outputTags(plan_.tags, plan_.outputPath);

    if (stopRequested_)
        return;
    output_ = std::make_unique<OutputFile>(plan_.outputPath,
                                           plan_.replaceExisting ? OutputFile::Replace::Allowed : OutputFile::Replace::Refused);
    writer_ = std::make_unique<OutputWriter>(plan_, output_->io());
    liveWriter_ = writer_.get();
    // Set last: whoever sees it true finds output and writer made.
    prepared_ = true;
}

void EncoderRun::start(std::function<void()> onStopped)
{
    // Callback and flag are set before the thread exists. Set afterwards, running_ could overwrite
    // the false of a worker that had already ended.
    onStopped_ = std::move(onStopped);
    running_ = true;
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error &error) {
        // No thread, no run: the caller gets the engine's error, not a foreign exception.
        running_ = false;
        throw UnexpectedError(error.what());
    }
    // Stays false when no thread could be made, so stop() still discards a prepared output.
    started_ = true;
}

void EncoderRun::stop()
{
    {
        // conclude() holds this mutex throughout, so a stop comes either before its check or after
        // the commit. It is released before the join, as the worker needs it to conclude.
        std::lock_guard lock(concludeMutex_);
        stopRequested_ = true;
    }
    queue_.abort();
    if (worker_.joinable())
        worker_.join();
    if (!started_ && output_) {
        // Prepared, never started: nothing of it stays.
        writer_.reset();
        liveWriter_ = nullptr;
        output_->discard();
    }
}

int64_t EncoderRun::bytesWritten() const
{
    const OutputWriter *writer = liveWriter_.load();
    return writer ? writer->bytesWritten() : 0;
}

double EncoderRun::secondsWritten() const
{
    const OutputWriter *writer = liveWriter_.load();
    return writer ? writer->secondsWritten() : 0;
}

std::optional<EncoderError> EncoderRun::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

QStringList EncoderRun::warnings() const
{
    std::lock_guard lock(errorMutex_);
    return warnings_;
}

void EncoderRun::fail(const EncoderError &error)
{
    {
        // The first error stays; later ones are often only its consequences.
        std::lock_guard lock(errorMutex_);
        if (!error_)
            error_ = error;
    }
    // Set without concludeMutex_, because conclude() calls fail() while holding it and would
    // deadlock.
    stopRequested_ = true;
    queue_.abort();
}

void EncoderRun::warn(const QString &warning)
{
    std::lock_guard lock(errorMutex_);
    warnings_ << warning;
}

void EncoderRun::decode()
{
    // Nothing may escape this function, as it is the body of a thread.
    try {
        JoinProducer producer(
            plan_.items, writer_->format(), [this](MediaUnit &&unit) { return queue_.push(std::move(unit)); },
            stopRequested_, [this](const QString &warning) { warn(warning); });
        producer.run();
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
}

void EncoderRun::conclude()
{
    std::lock_guard lock(concludeMutex_);
    if (!output_)
        return;
    if (error() || stopRequested_) {
        writer_->abandon();
        output_->discard();
        return;
    }
    try {
        // The writer finishes the content before the output is put in place; if either step
        // throws, the output is discarded.
        writer_->finish();
        output_->commit();
    } catch (const EncoderError &error) {
        fail(error);
        writer_->abandon();
        output_->discard();
    }
}

void EncoderRun::work()
{
    if (!prepared_) {
        try {
            prepare();
        } catch (const EncoderError &error) {
            failedWhilePreparing_ = true;
            fail(error);
        } catch (const std::exception &error) {
            failedWhilePreparing_ = true;
            fail(UnexpectedError(error.what()));
        }
    }

    if (prepared_ && !stopRequested_) {
        std::thread decoder;
        try {
            decoder = std::thread([this] { decode(); });
        } catch (const std::system_error &error) {
            // fail() also sets stopRequested_, so the loop below does not wait for units that no
            // decoder would send.
            fail(UnexpectedError(error.what())); // an exception escaping this thread would end the program
        }
        try {
            MediaUnit unit;
            while (!stopRequested_ && queue_.pop(unit)) {
                // Noted before the unit is written and then cleared.
                const bool last = unit.kind == MediaUnit::Kind::End;
                writer_->write(unit, stopRequested_);
                // Lets go of the written unit before pop() may wait for the next.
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
        // The decoder uses the writer's format and the plan's items, so it must end before
        // conclude(); destroying a joinable thread would also end the program.
        if (decoder.joinable())
            decoder.join();
    }
    conclude();

    // Cleared before the callback, which therefore finds the run no longer running.
    running_ = false;
    if (onStopped_)
        onStopped_();
}
