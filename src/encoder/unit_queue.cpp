/*
 * Blocks the pushing side on capacity and the popping side on emptiness, both through one
 * condition variable, so each change wakes all waiters to test their own condition.
 */
#include "unit_queue.h"

bool UnitQueue::push(MediaUnit &&unit)
{
    // Taken before the move below empties the unit. With capacity 100 and 80 used, a weight of 30
    // waits.
    const int64_t weight = unit.weight();
    std::unique_lock lock(mutex_);
    // A unit larger than the whole capacity still passes when the queue is empty.
    changed_.wait(lock, [&] { return aborted_ || units_.empty() || used_ + weight <= capacity_; });
    if (aborted_)
        return false;
    used_ += weight;
    units_.push_back(std::move(unit));
    changed_.notify_all();
    return true;
}

bool UnitQueue::pop(MediaUnit &unit)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return aborted_ || !units_.empty(); });
    if (aborted_)
        return false;
    unit = std::move(units_.front());
    units_.pop_front();
    used_ -= unit.weight();
    changed_.notify_all();
    return true;
}

void UnitQueue::abort()
{
    std::lock_guard lock(mutex_);
    aborted_ = true;
    units_.clear();
    used_ = 0;
    changed_.notify_all();
}
