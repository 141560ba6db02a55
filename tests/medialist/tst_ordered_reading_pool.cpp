#include "ordered_reading_pool.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

// The pool behind multi-file adds: results in the order of the paths whatever order the
// workers finish in, a bounded look-ahead, and a stop that starts no further reading.
class TestOrderedReadingPool : public QObject
{
    Q_OBJECT

private slots:
    void resultsInOrderOfPaths_data();
    void resultsInOrderOfPaths();
    void stopStartsNoFurtherReading();
    void failedReadIsHandedBackAsFailed();
};

namespace {

QStringList Numbers(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QString::number(i);
    return paths;
}

// A reading that takes longer for some files than for others, so later files finish first.
void UnevenWork(int index)
{
    std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 5 == 0 ? 3000 : 50));
}

} // namespace

void TestOrderedReadingPool::resultsInOrderOfPaths_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("lookAhead");
    QTest::addColumn<int>("count");
    QTest::newRow("1 worker") << 1 << 0 << 50;
    QTest::newRow("2 workers") << 2 << 0 << 200;
    QTest::newRow("4 workers, tight look-ahead") << 4 << 4 << 200;
    QTest::newRow("8 workers, 3 files") << 8 << 0 << 3;
    QTest::newRow("no files") << 2 << 0 << 0;
}

void TestOrderedReadingPool::resultsInOrderOfPaths()
{
    QFETCH(int, workers);
    QFETCH(int, lookAhead);
    QFETCH(int, count);
    std::atomic<int> taken{0};
    std::atomic<int> furthestAhead{0};
    std::atomic<int> reads{0};
    OrderedReadingPool<QStringList> pool(
        Numbers(count),
        [&](const QString &path) {
            const int index = path.toInt();
            // How far past the consumer this reading starts.
            const int ahead = index - taken.load();
            int seen = furthestAhead.load();
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            ++reads;
            UnevenWork(index);
            return QStringList{path, QStringLiteral("read")};
        },
        workers, lookAhead);
    QVERIFY(pool.workerCount() >= 1 && pool.workerCount() <= std::max(1, std::min(workers, count)));
    for (int i = 0; i < count; ++i) {
        QStringList result;
        bool failed = true;
        QVERIFY(pool.takeNext(&result, &failed));
        QVERIFY(!failed);
        QCOMPARE(result, (QStringList{QString::number(i), QStringLiteral("read")}));
        taken = i + 1;
        // A slow consumer now and then lets the workers run as far ahead as they may.
        if (i % 40 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QStringList none;
    QVERIFY(!pool.takeNext(&none));
    QCOMPARE(reads.load(), count);
    // The consumer counts a take just after the pool does, hence at most the look-ahead itself.
    QVERIFY(furthestAhead.load() <= pool.lookAhead());
    QVERIFY(pool.mostWaiting() <= pool.lookAhead());
}

void TestOrderedReadingPool::stopStartsNoFurtherReading()
{
    std::atomic<int> reads{0};
    const int workers = 3;
    {
        OrderedReadingPool<QStringList> pool(
            Numbers(1000),
            [&](const QString &path) {
                ++reads;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return QStringList{path};
            },
            workers, 6);
        QStringList result;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(pool.takeNext(&result));
            QCOMPARE(result, QStringList{QString::number(i)});
        }
        pool.stop();
        // What was read before the stop may still be handed out, in order; then nothing.
        int more = 0;
        while (pool.takeNext(&result)) {
            QCOMPARE(result, QStringList{QString::number(5 + more)});
            ++more;
        }
        QVERIFY(more <= 6);
    }
    // The pool is gone: at most the look-ahead was read past the five taken.
    QVERIFY(reads.load() <= 5 + 6);
}

void TestOrderedReadingPool::failedReadIsHandedBackAsFailed()
{
    OrderedReadingPool<QStringList> pool(
        Numbers(6),
        [](const QString &path) {
            if (path == QLatin1String("3"))
                throw std::runtime_error("unreadable");
            return QStringList{path};
        },
        2);
    for (int i = 0; i < 6; ++i) {
        QStringList result;
        bool failed = false;
        QVERIFY(pool.takeNext(&result, &failed));
        QCOMPARE(failed, i == 3);
        QCOMPARE(result, i == 3 ? QStringList() : QStringList{QString::number(i)});
    }
}

QTEST_GUILESS_MAIN(TestOrderedReadingPool)
#include "tst_ordered_reading_pool.moc"
