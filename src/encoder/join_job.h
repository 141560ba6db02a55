#pragma once
#include "encoder_error.h"
#include "join_conclusion.h"
#include "join_plan.h"
#include "join_progress.h"
#include "join_state.h"
#include "join_warning.h"

#include <QList>
#include <QObject>
#include <memory>
#include <optional>

class JoinRun;
class OwnerMailbox;

// One join, from the check of its files to the output in its place: what the window and
// splicewell-join drive. Its plan comes from MakeJoinPlan and decides whether the files are
// re-encoded or their own streams copied.
//
// The work runs on a worker thread of the job's own. The job tells the thread it lives on how the
// work goes by signals queued from the worker, in order: the state as it changes, the files
// checked, the progress (at most every 100 ms, and once more at the end), each warning as it
// comes, and last the conclusion. A stop ends the work within milliseconds; the output takes its
// name only once it is complete, and a join that does not get there leaves nothing of it.
class JoinJob : public QObject
{
    Q_OBJECT
public:
    explicit JoinJob(JoinPlan plan, QObject *parent = nullptr);
    // Stops a join still at work and waits for its worker; nothing of an unfinished output stays.
    ~JoinJob() override;

    // As made, before the files were looked at.
    const JoinPlan &plan() const { return plan_; }

    // Checks the files and makes the output now, on this thread, rather than on the worker after
    // start(). Throws EncoderError naming the file and the reason; the job has failed then, and
    // nothing of the output is left.
    void prepare();
    // Starts the worker and returns at once. Throws EncoderError when the job was started (or
    // stopped, or failed) before, or when no thread can be started.
    void start();
    // Ends the work within milliseconds, also while the files are being checked, and waits for
    // the worker. When it returns the state is final: Stopped, or Finished when the output took
    // its name as the stop came. The notices still on their way follow.
    void stop();

    // Where the join is now; the signals telling of it may still be on their way.
    JoinState state() const;
    int checkedFiles() const;
    int fileCount() const;
    JoinProgress progress() const;
    // Every warning so far.
    QList<JoinWarning> warnings() const;
    // Once ended: why it failed; nothing when it did not fail.
    std::optional<EncoderError> error() const;
    bool failedWhileChecking() const;
    bool outputCompleted() const;
    // How it ended; meaningful once the state is final.
    JoinConclusion conclusion() const;

signals:
    void stateChanged(JoinState state);
    // While checking: files checked so far, of total (not every file is told, the last one is).
    void filesChecked(int checked, int total);
    void progressed(const JoinProgress &progress);
    void warned(const JoinWarning &warning);
    // The last notice of a job that was started.
    void concluded(const JoinConclusion &conclusion);

private:
    class Relay;

    JoinPlan plan_;
    std::shared_ptr<OwnerMailbox> mailbox_;
    std::unique_ptr<Relay> relay_;
    std::unique_ptr<JoinRun> run_;
    std::optional<EncoderError> preparationError_; // prepare() failed
    bool stoppedUnstarted_ = false;
};
