#pragma once
#include "encoder_error.h"
#include "join_plan.h"
#include "join_warning.h"

#include <QList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class OutputFile;

// One join as a JoinJob drives it, whichever way the output is made: re-encoded with a profile
// (EncoderRun) or copied from the files' own packets (LosslessJoinRun).
//
// prepare() checks the files and creates the output; start() runs the join on a worker thread,
// preparing there first when prepare() was not called, so that a long list is checked off the
// caller's thread and can be stopped meanwhile. The output is written beside its target and
// takes its place only when complete; a stopped or failed run leaves nothing of it.
//
// This class keeps what every join does alike: the worker thread, stopping, the first error, the
// warnings, and completing or removing the output. A kind of join supplies prepare(), the
// writing itself (runJoin) and what completes or lets go of its media.
class JoinRun
{
public:
    // What the run tells as it goes, on the thread that does the work (the worker, or the
    // caller of prepare()). Each call returns quickly.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The worker begins: it checks the files first unless prepare() did.
        virtual void began() = 0;
        // Another file is checked.
        virtual void filesChecked(int checked, int total) = 0;
        // The files are checked and the output made; the writing begins.
        virtual void prepared() = 0;
        // More of the output is written (bytesWritten, secondsWritten).
        virtual void wrote() = 0;
        virtual void warned(const JoinWarning &warning) = 0;
        // The worker's very last step, after the output is in place or removed.
        virtual void ended() = 0;
    };

    explicit JoinRun(JoinPlan plan);
    // A derived run's destructor must call stop() first, while its own parts still exist.
    virtual ~JoinRun();
    JoinRun(const JoinRun &) = delete;
    JoinRun &operator=(const JoinRun &) = delete;

    // Set before prepare() or start(); it must outlive the run.
    void setListener(Listener *listener) { listener_ = listener; }

    // Checks the files in order (counted for checkedFiles()) and creates the output. Throws
    // EncoderError, said of the file it is about; returns early when stopped.
    virtual void prepare() = 0;
    // Throws EncoderError when no thread can be started.
    void start();
    // Asks the work to end and waits for it. An output that was not complete by then is
    // removed, an older file of its name untouched.
    void stop();
    bool started() const { return started_; }
    bool running() const { return running_.load(); }
    bool prepared() const { return prepared_.load(); }

    int checkedFiles() const { return checked_.load(); }
    int fileCount() const { return int(plan_.items.size()); }
    // The summed length of the files, known once they are checked.
    double inputSeconds() const { return inputSeconds_.load(); }

    virtual int64_t bytesWritten() const = 0;
    virtual double secondsWritten() const = 0;
    std::optional<EncoderError> error() const;
    // Whether the output took its name, complete (also when a stop came too late to prevent it).
    bool completed() const { return completed_.load(); }
    // Whether the error came while the files were checked and the output created, before
    // anything was written.
    bool failedWhilePreparing() const { return failedWhilePreparing_.load(); }
    // Whether stop() came before the run ended on its own (not a failure's stop).
    bool stopAsked() const { return stopAsked_.load(); }
    QList<JoinWarning> warnings() const;

protected:
    // After prepare(), on the worker thread: writes the media. Returns early once stopRequested_
    // is true. Throws EncoderError (or anything else, which fails the run as unexpected).
    virtual void runJoin() = 0;
    // Completes the media (index, final header) before the output takes its name. Throws EncoderError.
    virtual void finishOutput() = 0;
    // Lets go of the media as it is; the output is removed after it.
    virtual void abandonOutput() = 0;
    // Wakes whatever of the run waits, after a stop or a failure.
    virtual void interrupt() {}

    // The first failure is the run's error; it stops the run.
    void fail(const EncoderError &error);
    void warn(const JoinWarning &warning);
    // Another file is checked.
    void countChecked();
    // The files are checked and the output made.
    void setPrepared();
    // More is written.
    void noteWritten();
    // An exception that is not the engine's own, as the run's error.
    static EncoderError UnexpectedError(const char *what);

    JoinPlan plan_;
    std::unique_ptr<OutputFile> output_; // outlives the derived run's writer, which writes into it
    std::atomic<bool> stopRequested_{false};
    std::atomic<double> inputSeconds_{0};

private:
    void work();
    // Completes the output and puts it in place, or removes it.
    void conclude();
    // Lets go of the output and removes it; a partial file that cannot be removed is named.
    void removeOutput();

    Listener *listener_ = nullptr;
    std::thread worker_;
    bool started_ = false;
    std::atomic<bool> prepared_{false};
    std::atomic<int> checked_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopAsked_{false};
    std::atomic<bool> failedWhilePreparing_{false};
    std::atomic<bool> completed_{false};
    std::mutex concludeMutex_; // a stop and the output's completion never cross
    bool concluded_ = false;   // under concludeMutex_: the run has ended, completed or not
    mutable std::mutex errorMutex_;
    std::optional<EncoderError> error_;
    QList<JoinWarning> warnings_;
};
