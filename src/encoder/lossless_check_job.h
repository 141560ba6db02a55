#pragma once
#include "lossless_join_verdict.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class OwnerMailbox;

// Whether a list can be joined without re-encoding (LosslessJoinCheck), found out on a thread of
// its own and told, as a JoinJob tells its join, by a signal queued to the thread the job lives
// on. stop() and a new start() only tell a check to stop (it looks before every packet it
// reads), so the window never waits for one; the job owns its threads, and going, it waits for
// them to end, so no check outlives the program.
class LosslessCheckJob : public QObject
{
    Q_OBJECT
public:
    explicit LosslessCheckJob(QObject *parent = nullptr);
    // Stops every check still at work and waits for it to end.
    ~LosslessCheckJob() override;

    // video: a WMV list, else a WMA list; paths in list order. A check still at work is stopped
    // first.
    void start(bool video, const QStringList &paths);
    // Tells the check to stop; its answer is not told.
    void stop();

signals:
    // The answer of a check that was not stopped.
    void concluded(const LosslessJoinVerdict &verdict);

private:
    // A check's thread (stopped through its stop token, joined when it goes), and whether it has
    // ended, when it is joined without waiting.
    struct Run {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    // Lets go of the checks that have ended (all: of every check, waiting for them).
    void reap(bool all);

    std::shared_ptr<OwnerMailbox> mailbox_;
    unsigned generation_ = 0; // of the current check; an answer of an earlier one is not told
    std::vector<Run> runs_;
};
