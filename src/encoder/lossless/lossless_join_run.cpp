/*
 * Copies the packets of several media files into one output through copier_, on top of a base
 * class that holds the plan, the stop flag and the output. prepare() has to succeed first, since
 * it opens copier_ on the output that runJoin() then fills.
 */
#include "lossless_join_run.h"

#include "output_file.h"

#include <QScopeGuard>

namespace {

LosslessJoinJob JobOf(const JoinPlan &plan)
{
    LosslessJoinJob job;
    job.video = plan.settings.hasVideo;
    job.items = plan.items;
    job.outputPath = plan.outputPath;
    job.skipDamaged = plan.skipDamaged;
    return job;
}

} // namespace

LosslessJoinRun::LosslessJoinRun(JoinPlan plan) : JoinRun(std::move(plan)), copier_(JobOf(plan_))
{
}

LosslessJoinRun::~LosslessJoinRun()
{
    // The worker uses copier_, which is gone before the base destructor runs, so it is stopped
    // here. The copier then lets go before the output it writes into is destroyed.
    stop();
    copier_.abandon();
    output_.reset();
}

void LosslessJoinRun::prepare()
{
    if (!copier_.checkInputs(stopRequested_, [this](int, int) { countChecked(); }))
        return;
    inputSeconds_ = copier_.inputSeconds();
    const MediaTags tags = copier_.sharedTags().outputTags(plan_.tags, plan_.outputPath);
    if (stopRequested_)
        return;
    output_ = std::make_unique<OutputFile>(plan_.outputPath,
                                           plan_.replaceExisting ? OutputFile::Replace::Allowed : OutputFile::Replace::Refused);
    copier_.open(output_->io(), tags, output_->temporaryPath());
    copier_.setProgressHandler([this](int64_t, double) { noteWritten(); });
    setPrepared();
}

void LosslessJoinRun::runJoin()
{
    // What was skipped is told also when the copy fails later on.
    const auto report = qScopeGuard([this] {
        for (const JoinWarning &warning : copier_.damageReport())
            warn(warning);
    });
    copier_.run(stopRequested_);
}

void LosslessJoinRun::finishOutput()
{
    copier_.finish();
}

void LosslessJoinRun::abandonOutput()
{
    copier_.abandon();
}
