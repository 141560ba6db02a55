#include "lossless_check_job.h"
#include "lossless_join_check.h"
#include "required_tool.h"
#include "test_media.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The lossless check on its own thread: its answer comes by signal to the thread the job lives on,
// and nothing ever waits for it.
class TestLosslessCheckJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAsTheCheckDoes_data();
    void answersAsTheCheckDoes();
    void stoppedCheckTellsNothing();
    void goneJobTellsNothing();
    void aNewStartReplacesTheCheck();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // A list long enough for a check to take a while: the matching files over and over.
    QStringList longList() const;
    // Runs a check of paths to its answer, on a job of its own.
    LosslessJoinVerdict checked(const QStringList &paths);
    QTemporaryDir dir_;
};

void TestLosslessCheckJob::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("a.wma")), 1.0));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("b.wma")), 0.7));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("c.mp3")), 0.5));
}

QStringList TestLosslessCheckJob::longList() const
{
    QStringList paths;
    for (int i = 0; i < 200; ++i)
        paths << path(i % 2 ? QStringLiteral("b.wma") : QStringLiteral("a.wma"));
    return paths;
}

LosslessJoinVerdict TestLosslessCheckJob::checked(const QStringList &paths)
{
    LosslessCheckJob job;
    QSignalSpy concluded(&job, &LosslessCheckJob::concluded);
    job.start(false, paths);
    if (!concluded.wait(60000))
        return {};
    return concluded.first().at(0).value<LosslessJoinVerdict>();
}

void TestLosslessCheckJob::answersAsTheCheckDoes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("item");
    QTest::newRow("matching WMA files") << QStringList{"a.wma", "b.wma", "a.wma"} << true << -1;
    QTest::newRow("an MP3 item") << QStringList{"a.wma", "b.wma", "c.mp3"} << false << 2;
}

void TestLosslessCheckJob::answersAsTheCheckDoes()
{
    QFETCH(QStringList, names);
    QFETCH(bool, fits);
    QFETCH(int, item);
    QStringList paths;
    for (const QString &name : names)
        paths << path(name);
    const LosslessJoinVerdict expected = LosslessJoinCheck::Check(false, paths);

    LosslessCheckJob job;
    QSignalSpy concluded(&job, &LosslessCheckJob::concluded);
    job.start(false, paths);
    QVERIFY(concluded.wait(60000));
    const LosslessJoinVerdict verdict = concluded.first().at(0).value<LosslessJoinVerdict>();
    QCOMPARE(verdict.fits, fits);
    QCOMPARE(verdict.item, item);
    QCOMPARE(verdict.fits, expected.fits);
    QCOMPARE(verdict.reason, expected.reason);
    QVERIFY(!verdict.stopped);
    // Once, and on this thread.
    QCoreApplication::processEvents();
    QCOMPARE(concluded.size(), 1);
}

// A stopped check says nothing, however far it got: a second check of the same list, started
// later, has its answer by the time the first would have had one.
void TestLosslessCheckJob::stoppedCheckTellsNothing()
{
    LosslessCheckJob job;
    QSignalSpy concluded(&job, &LosslessCheckJob::concluded);
    job.start(false, longList());
    job.stop();
    QVERIFY(checked(longList()).fits);
    QCoreApplication::processEvents();
    QVERIFY(concluded.isEmpty());
}

// A job that goes while its check runs stops the check and waits for its thread; the answer
// goes nowhere.
void TestLosslessCheckJob::goneJobTellsNothing()
{
    bool told = false;
    {
        LosslessCheckJob job;
        connect(&job, &LosslessCheckJob::concluded, this, [&told] { told = true; });
        job.start(false, longList());
    }
    QVERIFY(checked(longList()).fits);
    QCoreApplication::processEvents();
    QVERIFY(!told);
}

void TestLosslessCheckJob::aNewStartReplacesTheCheck()
{
    LosslessCheckJob job;
    QSignalSpy concluded(&job, &LosslessCheckJob::concluded);
    job.start(false, longList());
    job.start(false, {path(QStringLiteral("a.wma")), path(QStringLiteral("c.mp3"))});
    QVERIFY(concluded.wait(60000));
    QVERIFY(checked(longList()).fits);
    QCoreApplication::processEvents();
    // Only the second list's answer.
    QCOMPARE(concluded.size(), 1);
    const LosslessJoinVerdict verdict = concluded.first().at(0).value<LosslessJoinVerdict>();
    QVERIFY(!verdict.fits);
    QCOMPARE(verdict.item, 1);
}

QTEST_MAIN(TestLosslessCheckJob)
#include "tst_lossless_check_job.moc"
