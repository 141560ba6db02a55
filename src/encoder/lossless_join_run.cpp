/*
 * Runs a lossless join on one worker thread: it prepares if that was not done before, copies the
 * packets through copier_, then commits the output or discards it. Errors go through fail(), which
 * also raises stopRequested_, one of the signs by which conclude() discards. concludeMutex_ keeps
 * stop() out of that decision; errorMutex_ guards the error and the warnings.
 */
#include "lossless_join_run.h"

#include "output_file.h"

#include <system_error>

namespace {

EncoderError UnexpectedError(const char *what)
{
    return EncoderError(ErrorOutputFailed, QStringLiteral("The join failed: %1").arg(QString::fromUtf8(what)));
}

LosslessJoinJob JobOf(const JoinPlan &plan)
{
    LosslessJoinJob job;
    job.video = plan.settings.hasVideo;
    job.items = plan.items;
    job.outputPath = plan.outputPath;
    return job;
}

} // namespace

LosslessJoinRun::LosslessJoinRun(JoinPlan plan) : plan_(std::move(plan)), copier_(JobOf(plan_))
{
}

LosslessJoinRun::~LosslessJoinRun()
{
    stop();
    copier_.abandon();
    output_.reset();
}

void LosslessJoinRun::prepare()
{
    if (!copier_.checkInputs(stopRequested_, [this](int checked, int) { checked_ = checked; }))
        return;
    inputSeconds_ = copier_.inputSeconds();
    const MediaTags tags = copier_.sharedTags().outputTags(plan_.tags, plan_.outputPath);
    if (stopRequested_)
        return;
    output_ = std::make_unique<OutputFile>(plan_.outputPath,
                                           plan_.replaceExisting ? OutputFile::Replace::Allowed : OutputFile::Replace::Refused);
    copier_.open(output_->io(), tags, plan_.attributes);
    prepared_ = true;
}

void LosslessJoinRun::start(std::function<void()> onStopped)
{
    onStopped_ = std::move(onStopped);
    // Set before the thread exists, because work() clears it at its end and a quick worker's false
    // could otherwise be overwritten.
    running_ = true;
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error &error) {
        running_ = false;
        throw UnexpectedError(error.what());
    }
    started_ = true;
}

void LosslessJoinRun::stop()
{
    {
        // Waits out a conclude() in progress; a stop that comes after its commit leaves the output
        // in place. The lock ends before join(), as the worker needs this mutex to conclude.
        std::lock_guard lock(concludeMutex_);
        stopRequested_ = true;
    }
    if (worker_.joinable())
        worker_.join();
    if (!started_ && output_) {
        // Prepared, never started: nothing of it stays.
        copier_.abandon();
        output_->discard();
    }
}

std::optional<EncoderError> LosslessJoinRun::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

QStringList LosslessJoinRun::warnings() const
{
    std::lock_guard lock(errorMutex_);
    return warnings_;
}

void LosslessJoinRun::fail(const EncoderError &error)
{
    {
        std::lock_guard lock(errorMutex_);
        if (!error_)
            error_ = error;
    }
    // Set without taking concludeMutex_, which conclude() already holds when it calls here.
    stopRequested_ = true;
}

void LosslessJoinRun::conclude()
{
    std::lock_guard lock(concludeMutex_);
    // There is no output when prepare() stopped or failed before creating it.
    if (!output_)
        return;
    if (error() || stopRequested_) {
        copier_.abandon();
        output_->discard();
        return;
    }
    try {
        // finish() comes before commit(), so that only a completed file is put in place; an
        // EncoderError from either discards the output.
        copier_.finish();
        output_->commit();
    } catch (const EncoderError &error) {
        fail(error);
        copier_.abandon();
        output_->discard();
    }
}

void LosslessJoinRun::work()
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
    // When the check of the inputs ends early, prepared_ stays false without an error and the copy
    // is skipped.
    if (prepared_ && !stopRequested_) {
        try {
            copier_.run(stopRequested_);
        } catch (const EncoderError &error) {
            fail(error);
        } catch (const std::exception &error) {
            fail(UnexpectedError(error.what()));
        }
        const QStringList damage = copier_.damageReport();
        std::lock_guard lock(errorMutex_);
        warnings_ << damage;
    }
    conclude();

    // Cleared first, so that onStopped_, called on this thread, finds running() false.
    running_ = false;
    if (onStopped_)
        onStopped_();
}
