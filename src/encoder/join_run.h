#pragma once
#include "encoder_error.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// One join as the encoder object drives it, whichever way the output is made: re-encoded with
// a profile (EncoderRun) or copied from the files' own packets (LosslessJoinRun).
//
// prepare() checks the files and creates the output; start() runs the join on a worker thread,
// preparing there first when prepare() was not called, so that a long list is checked off the
// caller's thread and can be stopped meanwhile. The output is written beside its target and
// takes its place only when complete; a stopped or failed run leaves nothing of it.
class JoinRun
{
public:
    virtual ~JoinRun() = default;

    // Throws EncoderError; returns early when stopped.
    virtual void prepare() = 0;
    // onStopped runs on the worker thread as its very last step, after the output is in place
    // or removed.
    virtual void start(std::function<void()> onStopped) = 0;
    // Asks the work to end and waits for it. An output that was not complete by then is
    // removed, an older file of its name untouched.
    virtual void stop() = 0;
    virtual bool started() const = 0;
    virtual bool running() const = 0;

    // The check of the files: whether it goes on, and how far it got.
    virtual bool checking() const = 0;
    virtual int checkedFiles() const = 0;
    virtual int fileCount() const = 0;
    // The summed length of the files, known once they are checked.
    virtual double inputSeconds() const = 0;

    virtual int64_t bytesWritten() const = 0;
    virtual double secondsWritten() const = 0;
    virtual std::optional<EncoderError> error() const = 0;
    // Whether the error came while the files were checked and the output created, before
    // anything was written.
    virtual bool failedWhilePreparing() const = 0;
    // What was skipped on the way, one sentence each.
    virtual QStringList warnings() const = 0;
};
