#pragma once
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Reads a run of files on worker threads and hands the results back in the order of the paths
// (the list's properties, the lossless check). Workers run ahead of the consumer by at most a
// fixed number of files, so memory does not grow with the length of the run. The read function runs on the workers: it must touch no object
// that belongs to another thread (no model, no widget).
//
// The consumer either waits for each result (takeNext), or is told on a worker thread that the
// next one may be ready (onReady) and takes what is there without waiting (tryTakeNext).
template <typename Result>
class OrderedReadingPool
{
public:
    using ReadFunction = std::function<Result(const QString &path)>;
    enum class Take { Taken, NotYet, End };

    // workers 0 means one per core; lookAhead 0 means a few files per worker. onReady, when
    // given, is called on a worker thread whenever the result the consumer takes next is ready,
    // and once more when the pool has nothing more to give; it must only pass the news on (a
    // queued call to the consumer's thread).
    OrderedReadingPool(QStringList paths, ReadFunction read, int workers = 0, int lookAhead = 0,
                       std::function<void()> onReady = {})
        : paths_(std::move(paths)), read_(std::move(read)), onReady_(std::move(onReady))
    {
        if (workers <= 0)
            workers = std::max(1, QThread::idealThreadCount());
        workers = static_cast<int>(std::min<qsizetype>(workers, std::max<qsizetype>(1, paths_.size())));
        // Enough room that a slow file does not stall the other workers, small enough to stay a
        // handful of items whatever the length of the run.
        if (lookAhead <= 0)
            lookAhead = 8 * workers;
        slots_.resize(static_cast<size_t>(std::max(lookAhead, workers)));
        threads_.reserve(static_cast<size_t>(workers));
        for (int i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                // The system gives no more threads: the ones there carry on without it; with
                // none at all the pool cannot be made.
                if (threads_.empty())
                    throw;
                break;
            }
        }
        if (paths_.isEmpty() && onReady_)
            onReady_();
    }
    // Stops the workers; a file that is being read is finished first.
    ~OrderedReadingPool()
    {
        stop();
        for (std::thread &thread : threads_)
            thread.join();
    }
    OrderedReadingPool(const OrderedReadingPool &) = delete;
    OrderedReadingPool &operator=(const OrderedReadingPool &) = delete;

    // Blocks until the next path's result is ready and returns it; false once every path has
    // been handed out. A read that threw hands back nothing for its path (*failed set), so the
    // caller can read it again where an exception reaches somebody.
    bool takeNext(Result *result, bool *failed = nullptr)
    {
        std::unique_lock lock(mutex_);
        if (nextToTake_ >= paths_.size())
            return false;
        Slot &slot = slotToTake();
        // A stopped pool still finishes the file it is reading; one that was never claimed is not
        // coming.
        resultReady_.wait(lock, [&] { return slot.ready || (stopped_ && nextToTake_ >= nextToRead_); });
        if (!slot.ready)
            return false;
        take(slot, result, failed, lock);
        return true;
    }
    // The next result if it is ready, without waiting.
    Take tryTakeNext(Result *result, bool *failed = nullptr)
    {
        std::unique_lock lock(mutex_);
        if (nextToTake_ >= paths_.size() || (stopped_ && nextToTake_ >= nextToRead_ && !slotToTake().ready))
            return Take::End;
        Slot &slot = slotToTake();
        if (!slot.ready)
            return Take::NotYet;
        take(slot, result, failed, lock);
        return Take::Taken;
    }
    // The workers take no further file.
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        roomFreed_.notify_all();
        resultReady_.notify_all();
    }

    int workerCount() const { return static_cast<int>(threads_.size()); }
    int lookAhead() const { return static_cast<int>(slots_.size()); }
    // The highest number of results waiting at any time (for tests of the bound).
    int mostWaiting() const
    {
        const std::lock_guard lock(mutex_);
        return mostWaiting_;
    }

private:
    struct Slot
    {
        bool ready = false;
        bool failed = false;
        Result result{};
    };

    Slot &slotToTake() { return slots_[static_cast<size_t>(nextToTake_ % static_cast<qsizetype>(slots_.size()))]; }

    void take(Slot &slot, Result *result, bool *failed, std::unique_lock<std::mutex> &lock)
    {
        *result = std::move(slot.result);
        if (failed)
            *failed = slot.failed;
        slot = Slot();
        --waiting_;
        ++nextToTake_;
        lock.unlock();
        roomFreed_.notify_all();
    }

    void work()
    {
        const auto room = static_cast<qsizetype>(slots_.size());
        std::unique_lock lock(mutex_);
        for (;;) {
            roomFreed_.wait(lock, [&] {
                return stopped_ || nextToRead_ >= paths_.size() || nextToRead_ < nextToTake_ + room;
            });
            if (stopped_ || nextToRead_ >= paths_.size())
                return;
            const qsizetype index = nextToRead_++;
            lock.unlock();
            Result result{};
            bool failed = false;
            try {
                result = read_(paths_.at(index));
            } catch (...) {
                failed = true;
            }
            lock.lock();
            Slot &slot = slots_[static_cast<size_t>(index % room)];
            slot.result = std::move(result);
            slot.failed = failed;
            slot.ready = true;
            mostWaiting_ = std::max(mostWaiting_, ++waiting_);
            resultReady_.notify_all();
            // The consumer hears of the result it waits for, and of the very last one.
            if (onReady_ && (index == nextToTake_ || index + 1 == paths_.size())) {
                lock.unlock();
                onReady_();
                lock.lock();
            }
        }
    }

    const QStringList paths_;
    const ReadFunction read_;
    const std::function<void()> onReady_;
    mutable std::mutex mutex_;
    std::condition_variable resultReady_;
    std::condition_variable roomFreed_;
    std::vector<Slot> slots_;
    qsizetype nextToRead_ = 0;
    qsizetype nextToTake_ = 0;
    int waiting_ = 0;
    int mostWaiting_ = 0;
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};
