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
        if (all || run->ended->load()) {
            if (run->thread.joinable())
                run->thread.join();
            run = runs_.erase(run);
        } else {
            ++run;
        }
    }
}

void LosslessCheckJob::start(bool video, const QStringList &paths)
{
    stop();
    reap(false);
    auto stopRequested = std::make_shared<std::atomic<bool>>(false);
    stopRequested_ = stopRequested;
    // Runs on the check's thread: only the shared mailbox and flag are touched there, and the job
    // itself only on its own thread, while it is there.
    const auto tell = [job = this, mailbox = mailbox_, stopRequested](const LosslessJoinVerdict &verdict) {
        mailbox->post([job, stopRequested, verdict] {
            // Not for a check that was stopped meanwhile (or replaced by another).
            if (!stopRequested->load())
                emit job->concluded(verdict);
        });
    };
    try {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([stopRequested, ended, video, paths, tell] {
            const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(video, paths, stopRequested.get());
            if (!verdict.stopped)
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
    if (stopRequested_)
        *stopRequested_ = true;
}
