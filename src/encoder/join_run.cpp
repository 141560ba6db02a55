/*
 * Runs a join on a worker thread and settles its end, the output either committed or removed.
 * work() calls the derived class's prepare() unless that was done before, then runJoin(), and goes
 * on to conclude() also when one of them failed. stop() and fail() both set stopRequested_ and
 * call interrupt() to wake what waits. concludeMutex_ orders a stop against the commit;
 * errorMutex_ guards the first error and the warnings.
 */
#include "join_run.h"

#include "output_file.h"

#include <QCoreApplication>
#include <system_error>

JoinRun::JoinRun(JoinPlan plan) : plan_(std::move(plan))
{
}

JoinRun::~JoinRun()
{
    // The derived run has stopped the worker already; this only covers a run never started.
    if (worker_.joinable())
        worker_.join();
}

EncoderError JoinRun::UnexpectedError(const char *what)
{
    return EncoderError(ErrorOutputFailed, QCoreApplication::translate("JoinRun", "The join failed: %1").arg(QString::fromUtf8(what)));
}

void JoinRun::start()
{
    // Set before the thread exists: a short run could clear it in work() first, and setting it
    // afterwards would leave it true for good.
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

void JoinRun::stop()
{
    {
        // Released before the join below, because conclude() needs this mutex on the worker. A
        // stop that comes during the commit waits here, then finds concluded_ set and leaves
        // stopAsked_ false.
        std::lock_guard lock(concludeMutex_);
        // A stop after the run ended on its own changes nothing of how it ended.
        if (!concluded_)
            stopAsked_ = true;
        stopRequested_ = true;
    }
    interrupt();
    if (worker_.joinable())
        worker_.join();
    if (!started_ && output_) {
        // Prepared, never started: nothing of it stays.
        removeOutput();
    }
}

std::optional<EncoderError> JoinRun::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

QList<JoinWarning> JoinRun::warnings() const
{
    std::lock_guard lock(errorMutex_);
    return warnings_;
}

void JoinRun::fail(const EncoderError &error)
{
    {
        std::lock_guard lock(errorMutex_);
        if (!error_)
            error_ = error;
    }
    // stopAsked_ stays as it is, which tells a failure from a stop. conclude() calls this with
    // concludeMutex_ held, so that mutex must not be taken here.
    stopRequested_ = true;
    interrupt();
}

void JoinRun::warn(const JoinWarning &warning)
{
    {
        std::lock_guard lock(errorMutex_);
        warnings_ << warning;
    }
    // Told after errorMutex_ is released, so the listener can call warnings() or error() without
    // deadlock.
    if (listener_)
        listener_->warned(warning);
}

void JoinRun::countChecked()
{
    const int checked = ++checked_;
    if (listener_)
        listener_->filesChecked(checked, fileCount());
}

void JoinRun::setPrepared()
{
    prepared_ = true;
}

void JoinRun::noteWritten()
{
    if (listener_)
        listener_->wrote();
}

void JoinRun::conclude()
{
    std::lock_guard lock(concludeMutex_);
    concluded_ = true;
    if (!output_)
        return;
    if (error() || stopRequested_) {
        removeOutput();
        return;
    }
    try {
        finishOutput();
        output_->commit();
        completed_ = true;
    } catch (const EncoderError &error) {
        fail(error);
        removeOutput();
    }
}

void JoinRun::removeOutput()
{
    abandonOutput();
    output_->discard();
    const QString left = output_->leftBehind();
    if (!left.isEmpty()) {
        JoinWarning warning;
        warning.kind = JoinWarning::Kind::PartialFileLeft;
        warning.description = QCoreApplication::translate(
                                  "JoinRun", "The partial file \"%1\" could not be removed; it holds nothing, delete it by hand.")
                                  .arg(left);
        warn(warning);
    }
}

void JoinRun::work()
{
    if (listener_)
        listener_->began();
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
    // A stopped prepare() returns without throwing, so having no error does not mean there is an
    // output to write.
    if (prepared_ && !stopRequested_) {
        if (listener_)
            listener_->prepared();
        try {
            runJoin();
        } catch (const EncoderError &error) {
            fail(error);
        } catch (const std::exception &error) {
            fail(UnexpectedError(error.what()));
        }
    }
    conclude();

    // Cleared before ended(), so a listener that asks running() there gets false.
    running_ = false;
    if (listener_)
        listener_->ended();
}
