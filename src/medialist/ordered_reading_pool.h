#pragma once
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Reads a run of files on worker threads and hands the results back in the order of the paths.
// Workers run ahead of the consumer by at most a fixed number of files, so memory does not grow
// with the length of the run. The read function runs on the workers: it must touch no object
// that belongs to another thread (no model, no widget).
class OrderedReadingPool
{
public:
    using ReadFunction = std::function<QStringList(const QString &path)>;

    // workers 0 means one per core; lookAhead 0 means a few files per worker.
    OrderedReadingPool(QStringList paths, ReadFunction read, int workers = 0, int lookAhead = 0);
    // Stops the workers; a file that is being read is finished first.
    ~OrderedReadingPool();
    OrderedReadingPool(const OrderedReadingPool &) = delete;
    OrderedReadingPool &operator=(const OrderedReadingPool &) = delete;

    // Blocks until the next path's result is ready and returns it; false once every path has
    // been handed out. A read that threw hands back nothing for its path (*failed set), so the
    // caller can read it again where an exception reaches somebody.
    bool takeNext(QStringList *result, bool *failed = nullptr);
    // The workers take no further file.
    void stop();

    int workerCount() const { return static_cast<int>(threads_.size()); }
    int lookAhead() const { return static_cast<int>(slots_.size()); }
    // The highest number of results waiting at any time (for tests of the bound).
    int mostWaiting() const;

private:
    struct Slot
    {
        bool ready = false;
        bool failed = false;
        QStringList result;
    };
    void work();

    const QStringList paths_;
    const ReadFunction read_;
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
