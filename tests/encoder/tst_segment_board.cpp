#include "segment.h"
#include "segment_board.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// One shape of a join as the board sees it: how many segments, how many units each, how many
// workers, and how tight the board is.
struct Shape
{
    int segments = 0;
    int unitsPerSegment = 0;
    int workers = 1;
    int capacityUnits = 1; // the board's bytes, in units
    int maxSegments = 2;
    unsigned seed = 1;     // where the splitter puts each unit: the older or the newer open segment
};

// The splitter, the workers and the writer on their own threads, as the re-encoding join has them,
// with every call to the board counted. The call numbered stopAt (from 1) is followed by an
// abort, as a stop or a failure would come at that moment; 0 never aborts.
class BoardRun
{
public:
    BoardRun(const Shape &shape, int stopAt)
        : shape_(shape), stopAt_(stopAt),
          board_(int64_t(shape.capacityUnits) * MediaUnit().weight(), shape.maxSegments),
          pushed_(size_t(shape.segments)), received_(size_t(shape.segments))
    {
    }

    // Starts the threads; false when they did not all end within the time given.
    bool run(std::chrono::seconds limit)
    {
        threads_.emplace_back([this] { split(); ended(); });
        for (int i = 0; i < shape_.workers; ++i)
            threads_.emplace_back([this] { work(); ended(); });
        threads_.emplace_back([this] { write(); ended(); });
        std::unique_lock lock(mutex_);
        const bool all = endedChanged_.wait_for(lock, limit, [this] { return ended_ == int(threads_.size()); });
        lock.unlock();
        for (std::thread &thread : threads_)
            all ? thread.join() : thread.detach();
        return all;
    }

    int calls() const { return calls_.load(); }
    bool aborted() const { return board_.aborted(); }
    // Checked once the threads ended.
    const std::vector<int> &written() const { return written_; }
    const std::vector<std::vector<int64_t>> &pushed() const { return pushed_; }
    const std::vector<std::vector<int64_t>> &received() const { return received_; }
    // What the writer saw of each segment it wrote, as it wrote it.
    const std::vector<std::vector<int64_t>> &seenWritten() const { return seenWritten_; }

private:
    // Counts a call to the board, and aborts after the chosen one.
    void step()
    {
        if (++calls_ == stopAt_)
            board_.abort();
    }

    void split()
    {
        std::mt19937 random(shape_.seed);
        std::vector<Segment *> open; // oldest first, at most two, as the splitter keeps audio and video apart
        int64_t serial = 0;
        const auto stop = [&] {
            step();
            board_.end();
        };
        for (int index = 0; index < shape_.segments; ++index) {
            Segment *segment = board_.open(index, index, index);
            step();
            if (!segment)
                return stop();
            if (segment->index != index)
                wrongIndex_ = true;
            open.push_back(segment);
            for (int unit = 0; unit < shape_.unitsPerSegment; ++unit) {
                // Now and then into the older open segment, which never waits for room.
                Segment *target = open.size() > 1 && random() % 3 == 0 ? open.front() : open.back();
                MediaUnit media;
                media.kind = MediaUnit::Kind::Silence;
                media.count = ++serial;
                const bool taken = board_.push(target, std::move(media));
                step();
                if (!taken)
                    return stop();
                pushed_[size_t(target->index)].push_back(serial);
            }
            if (open.size() == 2 || random() % 2 == 0) {
                board_.close(open.front());
                step();
                open.erase(open.begin());
            }
        }
        for (Segment *segment : open) {
            board_.close(segment);
            step();
        }
        stop();
    }

    void work()
    {
        for (;;) {
            Segment *segment = board_.take();
            step();
            if (!segment)
                return;
            std::vector<int64_t> &got = received_[size_t(segment->index)];
            if (!got.empty())
                takenTwice_ = true;
            MediaUnit unit;
            for (;;) {
                const bool more = board_.next(segment, unit);
                step();
                if (!more)
                    break;
                got.push_back(unit.count);
            }
            board_.finished(segment);
            step();
        }
    }

    void write()
    {
        for (int index = 0;; ++index) {
            Segment *segment = board_.completed(index);
            step();
            if (!segment)
                return;
            if (segment->index != index)
                wrongIndex_ = true;
            written_.push_back(index);
            seenWritten_.push_back(received_[size_t(index)]);
            board_.retire(index);
            step();
        }
    }

    void ended()
    {
        std::lock_guard lock(mutex_);
        ++ended_;
        endedChanged_.notify_all();
    }

public:
    std::atomic<bool> wrongIndex_{false};
    std::atomic<bool> takenTwice_{false};

private:
    Shape shape_;
    int stopAt_;
    std::atomic<int> calls_{0};
    SegmentBoard board_;
    std::vector<std::vector<int64_t>> pushed_;   // by the splitter, per segment
    std::vector<std::vector<int64_t>> received_; // by the worker that took the segment
    std::vector<int> written_;                   // by the writer
    std::vector<std::vector<int64_t>> seenWritten_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable endedChanged_;
    int ended_ = 0;
};

// A run that hangs keeps its threads, which use it: it is left to them.
std::shared_ptr<BoardRun> Run(const Shape &shape, int stopAt, bool *ended)
{
    auto run = std::make_shared<BoardRun>(shape, stopAt);
    *ended = run->run(std::chrono::seconds(30));
    if (!*ended)
        new std::shared_ptr<BoardRun>(run); // never freed: a stuck thread may still touch it
    return run;
}

} // namespace

Q_DECLARE_METATYPE(Shape)

// The board between the splitter, the encoding workers and the writer: under any load and a
// stop at any moment, every thread comes back, and no segment or unit is lost, doubled or
// written out of order.
class TestSegmentBoard : public QObject
{
    Q_OBJECT

private slots:
    void manyTinySegments_data();
    void manyTinySegments();
    void stopAtEveryStep_data();
    void stopAtEveryStep();

private:
    // What every run, stopped or not, must hold to: the writer wrote segments 0, 1, 2, ... each
    // once, each with every unit the splitter put into it, in order, and nothing else.
    static void verifyWritten(const BoardRun &run);
};

void TestSegmentBoard::verifyWritten(const BoardRun &run)
{
    QVERIFY(!run.wrongIndex_);
    QVERIFY(!run.takenTwice_);
    const std::vector<int> &written = run.written();
    for (size_t i = 0; i < written.size(); ++i)
        QCOMPARE(written[i], int(i));
    for (size_t i = 0; i < written.size(); ++i)
        QVERIFY2(run.seenWritten()[i] == run.pushed()[i],
                 qPrintable(QStringLiteral("segment %1: %2 units written, %3 pushed")
                                .arg(i)
                                .arg(run.seenWritten()[i].size())
                                .arg(run.pushed()[i].size())));
}

void TestSegmentBoard::manyTinySegments_data()
{
    QTest::addColumn<Shape>("shape");
    // Segments of a unit or two, more of them than the board holds, with few and many workers,
    // on a board that holds a unit or room for many.
    QTest::newRow("1 worker, one unit each") << Shape{3000, 1, 1, 1, 2, 1};
    QTest::newRow("3 workers, one unit each") << Shape{3000, 1, 3, 1, 2, 2};
    QTest::newRow("8 workers, tight board") << Shape{2000, 2, 8, 1, 3, 3};
    QTest::newRow("8 workers, room for many") << Shape{2000, 3, 8, 64, 18, 4};
    QTest::newRow("2 workers, two units each, two segments at most") << Shape{3000, 2, 2, 2, 2, 5};
    QTest::newRow("empty segments") << Shape{2000, 0, 3, 1, 2, 6};
}

void TestSegmentBoard::manyTinySegments()
{
    QFETCH(Shape, shape);
    for (int round = 0; round < 5; ++round) {
        bool ended = false;
        const std::shared_ptr<BoardRun> run = Run(shape, 0, &ended);
        QVERIFY2(ended, qPrintable(QStringLiteral("round %1 hung after %2 calls").arg(round).arg(run->calls())));
        QVERIFY(!run->aborted());
        QCOMPARE(int(run->written().size()), shape.segments);
        verifyWritten(*run);
        // Every unit reached a worker once.
        int64_t units = 0;
        for (int i = 0; i < shape.segments; ++i) {
            QCOMPARE(run->received()[size_t(i)], run->pushed()[size_t(i)]);
            units += int64_t(run->pushed()[size_t(i)].size());
        }
        QCOMPARE(units, int64_t(shape.segments) * shape.unitsPerSegment);
    }
}

void TestSegmentBoard::stopAtEveryStep_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("1 worker") << Shape{6, 3, 1, 1, 2, 11};
    QTest::newRow("2 workers") << Shape{8, 3, 2, 2, 2, 12};
    QTest::newRow("4 workers, room for three segments") << Shape{8, 4, 4, 2, 3, 13};
}

// A stop after each call any thread makes to the board, in turn.
void TestSegmentBoard::stopAtEveryStep()
{
    QFETCH(Shape, shape);
    bool ended = false;
    const int calls = Run(shape, 0, &ended)->calls();
    QVERIFY(ended);
    QVERIFY(calls > shape.segments * (shape.unitsPerSegment + 2));
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        const std::shared_ptr<BoardRun> run = Run(shape, stopAt, &ended);
        QVERIFY2(ended, qPrintable(QStringLiteral("stopped at call %1 of %2, it hung").arg(stopAt).arg(calls)));
        verifyWritten(*run);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("stopped at call %1 of %2").arg(stopAt).arg(calls)));
        // A run the stop did not reach (it made fewer calls this time) wrote everything.
        if (!run->aborted())
            QCOMPARE(int(run->written().size()), shape.segments);
    }
}

QTEST_GUILESS_MAIN(TestSegmentBoard)
#include "tst_segment_board.moc"
