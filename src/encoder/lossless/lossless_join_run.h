#pragma once
#include "join_run.h"
#include "lossless_join_copier.h"

// One lossless join: the files' packets copied into the output, nothing decoded or encoded.
// prepare() checks every file against the first (the reason names the file that does not fit)
// and creates the output beside its target; one worker thread then copies. The output, its tags
// and its place are those of a re-encoding join: title the output's name, the artist, album,
// genre and year the files share, and the target replaced only once the copy is complete.
class LosslessJoinRun : public JoinRun
{
public:
    // plan.settings.hasVideo says whether it is a WMV list; the rest of the settings is unused.
    explicit LosslessJoinRun(JoinPlan plan);
    // Stops and waits for the worker; removes an output that was never completed.
    ~LosslessJoinRun() override;

    void prepare() override;

    int64_t bytesWritten() const override { return copier_.bytesWritten(); }
    double secondsWritten() const override { return copier_.secondsWritten(); }

private:
    void runJoin() override;
    void finishOutput() override;
    void abandonOutput() override;

    LosslessJoinCopier copier_;
};
