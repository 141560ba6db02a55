#pragma once
#include "lossless_join_verdict.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class OwnerMailbox;

// Whether a list can be joined without re-encoding (LosslessJoinCheck), found out on a thread of
// its own and told, as a JoinJob tells its join, by a signal queued to the thread the job lives
// on. Nothing ever waits for the check: stop(), or the job going, only tells it to stop, and a
// check stuck on a slow disk ends by itself later, its answer going nowhere.
class LosslessCheckJob : public QObject
{
    Q_OBJECT
public:
    explicit LosslessCheckJob(QObject *parent = nullptr);
    // Tells a check still at work to stop, without waiting for it.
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
    std::shared_ptr<OwnerMailbox> mailbox_;
    std::shared_ptr<std::atomic<bool>> stopRequested_; // the current check's
};
