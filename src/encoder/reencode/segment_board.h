#pragma once
#include "segment.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// Where the splitter hands segments of the time line to the workers and the workers hand them on
// to the writer, in order. The media waiting in the segments is bounded in bytes and the segments
// not yet written in number, so memory stays the same however long the join is.
//
// Threads are woken only when there is enough for them to do (a quarter of a megabyte of media,
// a closed segment, half the room free again), not unit by unit.
class SegmentBoard
{
public:
    SegmentBoard(int64_t capacityBytes, int maxSegments);
    SegmentBoard(const SegmentBoard &) = delete;
    SegmentBoard &operator=(const SegmentBoard &) = delete;

    // Before any thread uses the board: more room, for segments larger than it was made for.
    void growCapacity(int64_t capacityBytes);

    // The splitter's side. open() waits while too many segments are unwritten and all of them are
    // closed; nullptr once aborted. The board owns the segment until the writer retires it.
    Segment *open(int64_t audioFrom, int64_t audioStart, int64_t firstFrame);
    // Waits for room only when segment is the newest segment and all older ones are closed, so the
    // wait always ends. False once aborted.
    bool push(Segment *segment, MediaUnit &&unit);
    void close(Segment *segment);
    // No segment follows the ones opened.
    void end();

    // The workers' side. take() gives the next segment no worker has, in order, waiting for it to
    // be opened; nullptr when no more will come or when aborted.
    Segment *take();
    // The segment's next unit; false when it has no more (or when aborted).
    bool next(Segment *segment, MediaUnit &unit);
    void finished(Segment *segment);

    // The writer's side: segment number index once it is encoded; nullptr when aborted.
    Segment *completed(int index);
    // Frees the segment; segments are retired in order.
    void retire(int index);

    // Wakes and refuses every waiting and later call, and drops the media waiting.
    void abort();
    bool aborted() const;

private:
    Segment *find(int index) const;
    bool olderAllClosed(const Segment *segment) const;
    void wakeWorkers();

    mutable std::mutex mutex_;
    std::condition_variable roomChanged_;  // the splitter, waiting for room or for a segment to be written
    std::condition_variable unitsArrived_; // workers, waiting for units
    std::condition_variable segmentOpened_;  // workers, waiting for a segment to take
    std::condition_variable segmentDone_;    // the writer
    std::deque<std::unique_ptr<Segment>> segments_; // from the oldest one not retired
    int firstIndex_ = 0;  // index of segments_.front()
    int opened_ = 0;      // segments opened so far
    int nextToTake_ = 0;
    int64_t capacity_;
    int maxSegments_;
    int64_t used_ = 0;
    bool ended_ = false;
    bool aborted_ = false;
    bool splitterWaiting_ = false;
    int takersWaiting_ = 0;
    int writerWaitingFor_ = -1;
};
