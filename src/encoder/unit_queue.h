#pragma once
#include "media_unit.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// A bounded hand-over between the decoding and the encoding thread: the decoder waits when
// the encoder is behind, so memory stays the same however long the join is.
class UnitQueue
{
public:
    explicit UnitQueue(int64_t capacityBytes) : capacity_(capacityBytes) {}

    // False once the queue was aborted; the unit is dropped then.
    bool push(MediaUnit &&unit);
    // False once the queue was aborted.
    bool pop(MediaUnit &unit);
    // Wakes and refuses every waiting and later call.
    void abort();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<MediaUnit> units_;
    int64_t capacity_;
    int64_t used_ = 0;
    bool aborted_ = false;
};
