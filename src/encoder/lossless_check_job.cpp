#include "lossless_check_job.h"

#include "ffmpeg_error.h"
#include "lossless_join_check.h"
#include "owner_mailbox.h"

#include <QCoreApplication>
#include <system_error>
#include <thread>

LosslessCheckJob::LosslessCheckJob(QObject *parent)
    : QObject(parent), mailbox_(std::make_shared<OwnerMailbox>(this))
{
    QuietFfmpegLog();
}

LosslessCheckJob::~LosslessCheckJob()
{
    mailbox_->close();
    stop();
    reap(true);
}

void LosslessCheckJob::reap(bool all)
{
    for (auto run = runs_.begin(); run != runs_.end();) {
        if (all || run->ended->load())
            run = runs_.erase(run); // the thread is stopped, if need be, and joined
        else
            ++run;
    }
}

void LosslessCheckJob::start(bool video, const QStringList &paths)
{
    stop();
    reap(false);
    const unsigned generation = ++generation_;
    // Runs on the check's thread: only the shared mailbox is touched there, and the job itself
    // only on its own thread, while it is there.
    const auto tell = [job = this, mailbox = mailbox_, generation](const LosslessJoinVerdict &verdict) {
        mailbox->post([job, generation, verdict] {
            // Not for a check that was stopped meanwhile (or replaced by another).
            if (generation == job->generation_)
                emit job->concluded(verdict);
        });
    };
    try {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::jthread thread([ended, video, paths, tell](std::stop_token stop) {
            std::atomic<bool> stopRequested{false};
            const std::stop_callback onStop(stop, [&stopRequested] { stopRequested = true; });
            const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(video, paths, &stopRequested);
            if (!verdict.stopped && !stop.stop_requested())
                tell(verdict);
            ended->store(true);
        });
        runs_.push_back(Run{std::move(thread), std::move(ended)});
    } catch (const std::system_error &error) {
        LosslessJoinVerdict verdict;
        verdict.reason = QCoreApplication::translate("LosslessCheckJob", "The files cannot be checked: %1")
                             .arg(QString::fromLocal8Bit(error.what()));
        tell(verdict);
    }
}

void LosslessCheckJob::stop()
{
    ++generation_;
    for (Run &run : runs_)
        run.thread.request_stop();
}
