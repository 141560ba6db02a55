/*
 * Passes segments between three parties under one lock: a splitter opens, fills and closes them,
 * workers take them in index order and drain their units, and a writer waits for finished ones by
 * index and retires them. Queued bytes and the number of segments are bounded, but the splitter is
 * made to wait only when the older segments are closed, since otherwise the others could be
 * waiting for it. An abort ends every wait, and the waiting call then returns null or false.
 */
#include "segment_board.h"

#include <algorithm>

namespace {
// A waiting worker is woken once this much has arrived for it (or its segment is closed).
constexpr int64_t kWakeBytes = 256 * 1024;
} // namespace

// With a limit of one, the next segment could open only after the one before it was retired, so at
// least two are allowed.
SegmentBoard::SegmentBoard(int64_t capacityBytes, int maxSegments)
    : capacity_(capacityBytes), maxSegments_(std::max(2, maxSegments))
{
}

void SegmentBoard::growCapacity(int64_t capacityBytes)
{
    std::lock_guard lock(mutex_);
    capacity_ = std::max(capacity_, capacityBytes);
}

Segment *SegmentBoard::find(int index) const
{
    // Indices are consecutive and the front segment has firstIndex_: with firstIndex_ 3 and two
    // segments held, index 4 is at place 1, while 2 (retired) and 5 (not yet opened) give null.
    if (index < firstIndex_ || index >= firstIndex_ + int(segments_.size()))
        return nullptr;
    return segments_[size_t(index - firstIndex_)].get();
}

bool SegmentBoard::olderAllClosed(const Segment *segment) const
{
    // With segment null: whether every segment is closed.
    for (const auto &older : segments_) {
        if (older.get() == segment)
            return true;
        if (!older->closed)
            return false;
    }
    return true;
}

// The caller holds the lock. Clearing the flags ends waits even below kWakeBytes; a worker that
// still finds nothing queued sets its flag again in next().
void SegmentBoard::wakeWorkers()
{
    // Before the splitter waits, every worker takes what there is, so no one waits on another.
    for (const auto &segment : segments_)
        segment->workerWaiting = false;
    unitsArrived_.notify_all();
}

Segment *SegmentBoard::open(int64_t audioFrom, int64_t audioStart, int64_t firstFrame)
{
    std::unique_lock lock(mutex_);
    // Only when every segment is complete: a segment still being filled may be what the writer waits for.
    if (!aborted_ && int(segments_.size()) >= maxSegments_ && olderAllClosed(nullptr)) {
        wakeWorkers();
        splitterWaiting_ = true;
        roomChanged_.wait(lock, [&] { return aborted_ || int(segments_.size()) < maxSegments_; });
        splitterWaiting_ = false;
    }
    if (aborted_)
        return nullptr;
    auto segment = std::make_unique<Segment>();
    segment->index = opened_++;
    segment->audioFrom = audioFrom;
    segment->audioStart = audioStart;
    segment->firstFrame = firstFrame;
    segments_.push_back(std::move(segment));
    if (takersWaiting_ > 0)
        segmentOpened_.notify_all();
    return segments_.back().get();
}

bool SegmentBoard::push(Segment *segment, MediaUnit &&unit)
{
    const int64_t weight = unit.weight();
    std::unique_lock lock(mutex_);
    // Waits only while filling the newest segment with all older ones closed; units for an older
    // segment, or with an older one still open, go in over the limit, as a worker may need them to
    // finish.
    if (!aborted_ && used_ > 0 && used_ + weight > capacity_ && segment == segments_.back().get() && olderAllClosed(segment)) {
        wakeWorkers();
        splitterWaiting_ = true;
        // An empty board takes a unit of any size, so one heavier than the whole capacity cannot
        // wait forever.
        roomChanged_.wait(lock, [&] { return aborted_ || used_ == 0 || used_ + weight <= capacity_; });
        splitterWaiting_ = false;
    }
    if (aborted_)
        return false;
    used_ += weight;
    segment->queuedBytes += weight;
    segment->units.push_back(std::move(unit));
    if (segment->workerWaiting && segment->queuedBytes >= kWakeBytes) {
        segment->workerWaiting = false;
        unitsArrived_.notify_all();
    }
    return true;
}

void SegmentBoard::close(Segment *segment)
{
    std::lock_guard lock(mutex_);
    segment->closed = true;
    // What is left may be less than kWakeBytes, so push() alone might never wake the worker for
    // it.
    if (segment->workerWaiting) {
        segment->workerWaiting = false;
        unitsArrived_.notify_all();
    }
}

void SegmentBoard::end()
{
    std::lock_guard lock(mutex_);
    ended_ = true;
    segmentOpened_.notify_all();
    segmentDone_.notify_all(); // the writer may be waiting for a segment that will never come
}

Segment *SegmentBoard::take()
{
    std::unique_lock lock(mutex_);
    ++takersWaiting_;
    segmentOpened_.wait(lock, [&] { return aborted_ || nextToTake_ < opened_ || ended_; });
    --takersWaiting_;
    // After end() the segments already opened are still handed out; null comes once none is left.
    if (aborted_ || nextToTake_ >= opened_)
        return nullptr;
    Segment *segment = find(nextToTake_++);
    segment->taken = true;
    return segment;
}

bool SegmentBoard::next(Segment *segment, MediaUnit &unit)
{
    std::unique_lock lock(mutex_);
    while (!aborted_ && segment->units.empty() && !segment->closed) {
        segment->workerWaiting = true;
        unitsArrived_.wait(lock, [&] { return aborted_ || !segment->workerWaiting; });
        segment->workerWaiting = false;
    }
    if (aborted_ || segment->units.empty())
        return false;
    unit = std::move(segment->units.front());
    segment->units.pop_front();
    const int64_t weight = unit.weight();
    segment->queuedBytes -= weight;
    used_ -= weight;
    // Waking the splitter only at half capacity lets it add several units at a time instead of
    // switching threads for each one.
    if (splitterWaiting_ && used_ <= capacity_ / 2)
        roomChanged_.notify_one();
    return true;
}

void SegmentBoard::finished(Segment *segment)
{
    std::lock_guard lock(mutex_);
    segment->done = true;
    if (writerWaitingFor_ == segment->index)
        segmentDone_.notify_one();
}

Segment *SegmentBoard::completed(int index)
{
    std::unique_lock lock(mutex_);
    writerWaitingFor_ = index;
    segmentDone_.wait(lock, [&] {
        const Segment *segment = find(index);
        return aborted_ || (segment && segment->done) || (ended_ && index >= opened_);
    });
    writerWaitingFor_ = -1;
    Segment *segment = find(index);
    return aborted_ || !segment ? nullptr : segment;
}

void SegmentBoard::retire(int index)
{
    std::lock_guard lock(mutex_);
    // Frees the segments up to and including index, so pointers to them are invalid from here on.
    while (!segments_.empty() && firstIndex_ <= index) {
        segments_.pop_front();
        ++firstIndex_;
    }
    if (splitterWaiting_)
        roomChanged_.notify_one();
}

void SegmentBoard::abort()
{
    std::lock_guard lock(mutex_);
    aborted_ = true;
    // The segments themselves stay, because workers may still hold pointers to them; only their
    // queued units are freed.
    for (const auto &segment : segments_) {
        segment->units.clear();
        segment->queuedBytes = 0;
    }
    used_ = 0;
    roomChanged_.notify_all();
    unitsArrived_.notify_all();
    segmentOpened_.notify_all();
    segmentDone_.notify_all();
}

bool SegmentBoard::aborted() const
{
    std::lock_guard lock(mutex_);
    return aborted_;
}
