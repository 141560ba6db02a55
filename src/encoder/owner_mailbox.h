#pragma once
#include <QObject>
#include <functional>
#include <mutex>

// How a worker thread tells the object that started it what happened: each notice is queued to
// the object's thread and runs there, one after the other in the order posted. The object closes
// the mailbox as it goes; notices posted after that, or still queued then, are dropped, so a
// worker may outlive its object (a check stuck on a slow disk) and post into the void.
//
// Shared between the object and its worker (std::shared_ptr), so either may go first.
class OwnerMailbox
{
public:
    explicit OwnerMailbox(QObject *owner) : owner_(owner) {}
    OwnerMailbox(const OwnerMailbox &) = delete;
    OwnerMailbox &operator=(const OwnerMailbox &) = delete;

    // From any thread.
    void post(std::function<void()> notice);
    // By the owner, on its thread, before it is destroyed.
    void close();

private:
    std::mutex mutex_; // a notice is never queued to an owner that is going
    QObject *owner_;
};
