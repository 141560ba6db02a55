/*
 * Runs a read function over a list of paths on several threads and returns the results in path
 * order. Each worker claims the next index under the mutex, reads without holding it and stores
 * the result in a ring of slots, where takeNext waits for the slot whose turn it is. Each result
 * taken makes room for a worker to claim another path.
 */
#include "ordered_reading_pool.h"

#include <QThread>
#include <algorithm>

OrderedReadingPool::OrderedReadingPool(QStringList paths, ReadFunction read, int workers, int lookAhead)
    : paths_(std::move(paths)), read_(std::move(read))
{
    if (workers <= 0)
        workers = std::max(1, QThread::idealThreadCount());
    // At least one worker even without paths, so the ring is never empty and the modulo by its
    // size stays defined.
    workers = static_cast<int>(std::min<qsizetype>(workers, std::max<qsizetype>(1, paths_.size())));
    // Enough room that a slow file does not stall the other workers, small enough to stay a
    // handful of items whatever the length of the run.
    if (lookAhead <= 0)
        lookAhead = 8 * workers;
    slots_.resize(static_cast<size_t>(std::max(lookAhead, workers)));
    threads_.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this] { work(); });
}

OrderedReadingPool::~OrderedReadingPool()
{
    stop();
    for (std::thread &thread : threads_)
        thread.join();
}

void OrderedReadingPool::stop()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so a thread that has just tested its condition cannot miss the
        // wake-up.
        stopped_ = true;
    }
    roomFreed_.notify_all();
    resultReady_.notify_all();
}

int OrderedReadingPool::mostWaiting() const
{
    const std::lock_guard lock(mutex_);
    return mostWaiting_;
}

void OrderedReadingPool::work()
{
    const auto room = static_cast<qsizetype>(slots_.size());
    std::unique_lock lock(mutex_);
    for (;;) {
        roomFreed_.wait(lock, [&] {
            // Keeps unfinished indexes in distinct slots: with 8 slots and index 3 next to take,
            // 10 may be claimed (slot 2), but 11 would share slot 3.
            return stopped_ || nextToRead_ >= paths_.size() || nextToRead_ < nextToTake_ + room;
        });
        if (stopped_ || nextToRead_ >= paths_.size())
            return;
        const qsizetype index = nextToRead_++;
        lock.unlock();
        QStringList result;
        bool failed = false;
        try {
            result = read_(paths_.at(index));
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it becomes a flag
            // for the consumer.
            failed = true;
        }
        lock.lock();
        Slot &slot = slots_[static_cast<size_t>(index % room)];
        slot.result = std::move(result);
        slot.failed = failed;
        slot.ready = true;
        mostWaiting_ = std::max(mostWaiting_, ++waiting_);
        resultReady_.notify_all();
    }
}

bool OrderedReadingPool::takeNext(QStringList *result, bool *failed)
{
    std::unique_lock lock(mutex_);
    if (nextToTake_ >= paths_.size())
        return false;
    Slot &slot = slots_[static_cast<size_t>(nextToTake_ % static_cast<qsizetype>(slots_.size()))];
    // A stopped pool still finishes the file it is reading; one that was never claimed is not
    // coming.
    resultReady_.wait(lock, [&] { return slot.ready || (stopped_ && nextToTake_ >= nextToRead_); });
    if (!slot.ready)
        return false;
    *result = std::move(slot.result);
    if (failed)
        *failed = slot.failed;
    // Cleared before the window moves on; a leftover ready flag would pass this result off as that
    // of a later path.
    slot = Slot();
    --waiting_;
    ++nextToTake_;
    lock.unlock();
    roomFreed_.notify_all();
    return true;
}
