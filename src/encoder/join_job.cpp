#include "join_job.h"

#include "encoder_run.h"
#include "ffmpeg_error.h"
#include "join_run.h"
#include "lossless_join_run.h"
#include "owner_mailbox.h"

#include <QCoreApplication>
#include <chrono>

namespace {
// Progress is told at most this often: often enough for a bar and a counter to move smoothly,
// rarely enough to cost nothing.
constexpr std::chrono::milliseconds kNoticeInterval{100};
} // namespace

// Turns what the run tells on its worker into the job's signals on the job's thread, holding
// back the progress between notices.
class JoinJob::Relay : public JoinRun::Listener
{
public:
    Relay(JoinJob *job, std::shared_ptr<OwnerMailbox> mailbox) : job_(job), mailbox_(std::move(mailbox)) {}
    void setRun(const JoinRun *run) { run_ = run; }

    void began() override
    {
        if (!run_->prepared())
            post([](JoinJob *job) { emit job->stateChanged(JoinState::Checking); });
    }
    void filesChecked(int checked, int total) override
    {
        if (checked < total && !due(lastCheck_))
            return;
        post([checked, total](JoinJob *job) { emit job->filesChecked(checked, total); });
    }
    void prepared() override
    {
        post([](JoinJob *job) { emit job->stateChanged(JoinState::Running); });
    }
    void wrote() override
    {
        if (due(lastProgress_))
            postProgress();
    }
    void warned(const JoinWarning &warning) override
    {
        post([warning](JoinJob *job) { emit job->warned(warning); });
    }
    void ended() override
    {
        // Where the writing got, told once more; a join that never began writing has none.
        if (run_->prepared())
            postProgress();
        post([](JoinJob *job) {
            const JoinConclusion conclusion = job->conclusion();
            emit job->stateChanged(conclusion.state);
            emit job->concluded(conclusion);
        });
    }

private:
    // Whether a notice is due since last; if so, now is the last one.
    static bool due(std::chrono::steady_clock::time_point &last)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kNoticeInterval)
            return false;
        last = now;
        return true;
    }
    void postProgress()
    {
        JoinProgress progress;
        progress.secondsWritten = run_->secondsWritten();
        progress.bytesWritten = run_->bytesWritten();
        progress.inputSeconds = run_->inputSeconds();
        post([progress](JoinJob *job) { emit job->progressed(progress); });
    }
    template <typename Notice> void post(Notice notice)
    {
        JoinJob *job = job_;
        mailbox_->post([job, notice] { notice(job); });
    }

    JoinJob *job_;
    std::shared_ptr<OwnerMailbox> mailbox_;
    const JoinRun *run_ = nullptr;
    // Touched by the one thread that does the work at a time.
    std::chrono::steady_clock::time_point lastCheck_{};
    std::chrono::steady_clock::time_point lastProgress_{};
};

JoinJob::JoinJob(JoinPlan plan, QObject *parent)
    : QObject(parent), plan_(std::move(plan)), mailbox_(std::make_shared<OwnerMailbox>(this)),
      relay_(std::make_unique<Relay>(this, mailbox_))
{
    QuietFfmpegLog();
    if (plan_.keepOriginalStreams)
        run_ = std::make_unique<LosslessJoinRun>(plan_);
    else
        run_ = std::make_unique<EncoderRun>(plan_);
    relay_->setRun(run_.get());
    run_->setListener(relay_.get());
}

JoinJob::~JoinJob()
{
    // Nothing more is told: the worker may still post while it stops.
    mailbox_->close();
    run_.reset(); // stops and waits for the worker, removes an unfinished output
}

void JoinJob::prepare()
{
    if (run_->started() || run_->prepared() || preparationError_ || stoppedUnstarted_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("JoinJob", "The join was prepared or started before."));
    try {
        run_->prepare();
    } catch (const EncoderError &error) {
        preparationError_ = error;
        run_->stop(); // removes what it made
        throw;
    }
}

void JoinJob::start()
{
    if (run_->started() || preparationError_ || stoppedUnstarted_)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("JoinJob", "The join was started before."));
    run_->start();
}

void JoinJob::stop()
{
    if (!run_->started() && !preparationError_)
        stoppedUnstarted_ = true;
    run_->stop();
}

JoinState JoinJob::state() const
{
    if (preparationError_)
        return JoinState::Failed;
    if (!run_->started())
        return stoppedUnstarted_ ? JoinState::Stopped : JoinState::Ready;
    if (run_->running())
        return run_->prepared() ? JoinState::Running : JoinState::Checking;
    return conclusion().state;
}

JoinConclusion JoinJob::conclusion() const
{
    JoinConclusion conclusion;
    if (preparationError_) {
        conclusion.state = JoinState::Failed;
        conclusion.error = preparationError_;
        conclusion.failedWhileChecking = true;
        return conclusion;
    }
    conclusion.outputCompleted = run_->completed();
    const std::optional<EncoderError> error = run_->error();
    if (conclusion.outputCompleted) {
        conclusion.state = JoinState::Finished;
    } else if (error && !run_->stopAsked()) {
        // A failure that a stop overtook is no failure of the join: the user ended it.
        conclusion.state = JoinState::Failed;
        conclusion.error = error;
        conclusion.failedWhileChecking = run_->failedWhilePreparing();
    } else {
        conclusion.state = JoinState::Stopped;
    }
    return conclusion;
}

int JoinJob::checkedFiles() const
{
    return run_->checkedFiles();
}

int JoinJob::fileCount() const
{
    return run_->fileCount();
}

JoinProgress JoinJob::progress() const
{
    JoinProgress progress;
    progress.secondsWritten = run_->secondsWritten();
    progress.bytesWritten = run_->bytesWritten();
    progress.inputSeconds = run_->inputSeconds();
    return progress;
}

QList<JoinWarning> JoinJob::warnings() const
{
    return run_->warnings();
}

std::optional<EncoderError> JoinJob::error() const
{
    return conclusion().error;
}

bool JoinJob::failedWhileChecking() const
{
    return conclusion().failedWhileChecking;
}

bool JoinJob::outputCompleted() const
{
    return run_->completed();
}
