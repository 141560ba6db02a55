#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "required_tool.h"
#include "test_media.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavutil/error.h>
}

using namespace EncoderTestTools;

namespace {

const QString kAudioDefault = QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoDefault = QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)");

// Every packet of every stream: stream, times, size and a checksum of its bytes.
QStringList Packets(const QString &path)
{
    QByteArray text;
    RunProgram(QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-c"), QStringLiteral("copy"),
                QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")},
               &text);
    QStringList packets;
    for (const QString &line : QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('#')))
            packets << line;
    return packets;
}

// Times of the video's key frames, in seconds.
QList<double> KeyFrameTimes(const QString &path)
{
    QByteArray text;
    RunProgram(QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,flags"), QStringLiteral("-of"),
                QStringLiteral("csv=p=0"), path},
               &text);
    QList<double> times;
    for (const QString &line : QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() >= 2 && fields.at(1).startsWith(QLatin1Char('K')))
            times << fields.at(0).toDouble();
    }
    return times;
}

} // namespace

// Joins that several encoders share: the same file as one encoder writes, and the same
// promises on a stop or a failure.
class TestParallelJoin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOutputWithAnyNumberOfEncoders_data();
    void sameOutputWithAnyNumberOfEncoders();
    void largePicturesShareTheWorkInShorterSegments();
    void stopKeepsTheOldFile();
    void failingFileInTheMiddleFailsTheRun();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestParallelJoin::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    // Long enough for the time line to be cut into several segments; the lengths end mid-frame.
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("first.mp3")), 12.3));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("second.wav")), 8.7, 22050, 1));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("third.wma")), 6.1));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("first.wmv")), 6.3, 320, 240));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("second.mpg")), 3.1, 640, 360));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("long.wav")), 30));
}

void TestParallelJoin::sameOutputWithAnyNumberOfEncoders_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("loudness");
    const QStringList audio{QStringLiteral("first.mp3"), QStringLiteral("second.wav"), QStringLiteral("third.wma")};
    const QStringList video{QStringLiteral("first.wmv"), QStringLiteral("second.mpg"), QStringLiteral("first.wmv")};
    QTest::newRow("audio") << audio << false << QString();
    QTest::newRow("audio and video") << video << true << QString();
    // The gains are the producer's, before the encoders share the work.
    QTest::newRow("audio, loudness evened out") << audio << false << QStringLiteral("-23");
    QTest::newRow("audio and video, loudness matched") << video << true << QStringLiteral("match");
}

// Bit for bit: the packets, so the decoded samples and pictures, are the same whether one
// encoder or several write them.
void TestParallelJoin::sameOutputWithAnyNumberOfEncoders()
{
    QFETCH(QStringList, files);
    QFETCH(bool, video);
    QFETCH(QString, loudness);
    for (QString &file : files)
        file = path(file);
    QStringList outputs;
    for (const int threads : {1, 3}) {
        outputs << path(QStringLiteral("%1_%2.%3").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(','), QLatin1Char('_'))).arg(threads).arg(video ? "wmv" : "wma"));
        JoinRequest request = Request(files, video, video ? kVideoDefault : kAudioDefault, outputs.last());
        request.encodingThreads = threads;
        request.loudness = LoudnessTarget::FromText(loudness).value_or(LoudnessTarget::off());
        JoinJob job(MakeJoinPlan(request));
        QCOMPARE(job.plan().encodingThreads, threads);
        QVERIFY(RunToEnd(job));
        QVERIFY2(!job.error(), ErrorOf(job));
    }

    const QStringList one = Packets(outputs.at(0));
    const QStringList several = Packets(outputs.at(1));
    QVERIFY(one.size() > 100);
    QCOMPARE(several.size(), one.size());
    for (int i = 0; i < one.size(); ++i)
        QCOMPARE(several.at(i), one.at(i));

    const std::vector<qint16> oneSamples = DecodedSamples(outputs.at(0), 44100, 2);
    const std::vector<qint16> severalSamples = DecodedSamples(outputs.at(1), 44100, 2);
    QVERIFY(oneSamples.size() > size_t(44100 * 2 * 12));
    QCOMPARE(severalSamples.size(), oneSamples.size());
    QVERIFY(severalSamples == oneSamples);

    const QList<double> chapters = ChapterStarts(Probe(outputs.at(1)));
    QCOMPARE(chapters.size(), files.size());
    QCOMPARE(chapters, ChapterStarts(Probe(outputs.at(0))));
    if (video) {
        // Each file begins on a key frame, whichever encoder got it.
        const QList<double> keys = KeyFrameTimes(outputs.at(1));
        for (const double start : chapters)
            QVERIFY2(std::any_of(keys.cbegin(), keys.cend(), [start](double key) { return qAbs(key - start) < 0.05; }),
                     qPrintable(QStringLiteral("no key frame at %1").arg(start)));
    }
}

// 1080p pictures: a segment is a second of them (five seconds would not fit beside the
// encoders), so key frames come every second and each file still begins on one; one encoder
// and two write the same packets, though the queue between them is larger for two.
void TestParallelJoin::largePicturesShareTheWorkInShorterSegments()
{
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("large.mpg")), 2.6, 1920, 1080));
    const QStringList files{path(QStringLiteral("large.mpg")), path(QStringLiteral("second.mpg"))};
    QStringList outputs;
    for (const int threads : {1, 2}) {
        outputs << path(QStringLiteral("large_%1.wmv").arg(threads));
        JoinRequest request = Request(files, true, kVideoDefault, outputs.last());
        request.encodingThreads = threads;
        JoinPlan plan = MakeJoinPlan(request);
        plan.settings.width = 1920;
        plan.settings.height = 1080;
        plan.settings.videoBitRate = 4000000;
        JoinJob job(plan);
        QVERIFY(RunToEnd(job));
        QVERIFY2(!job.error(), ErrorOf(job));
    }
    const QStringList one = Packets(outputs.at(0));
    QVERIFY(one.size() > 100);
    QCOMPARE(Packets(outputs.at(1)), one);

    // 2.6 s, then 3.1 s from 2.6 s: key frames at each file's start and a second after each.
    const QList<double> keys = KeyFrameTimes(outputs.at(1));
    const QList<double> expected{0, 1, 2, 2.6, 3.6, 4.6, 5.6};
    QCOMPARE(keys.size(), expected.size());
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY2(qAbs(keys.at(i) - expected.at(i)) < 0.05,
                 qPrintable(QStringLiteral("key frame %1 at %2 s, not %3 s").arg(i).arg(keys.at(i)).arg(expected.at(i))));
}

void TestParallelJoin::stopKeepsTheOldFile()
{
    const QString output = path(QStringLiteral("stopped.wma"));
    {
        QFile old(output);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's own file");
    }
    // Ten minutes, so the join is still at work when it is stopped.
    JoinRequest request = Request(QStringList(20, path(QStringLiteral("long.wav"))), false, kAudioDefault, output);
    request.encodingThreads = 2;
    JoinJob job(MakeJoinPlan(request));
    QSignalSpy progressed(&job, &JoinJob::progressed);
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.prepare();
    job.start();
    // Stopped once the encoders are at work, as the join tells, not before they began.
    QVERIFY(progressed.wait(60000));
    QVERIFY(progressed.last().at(0).value<JoinProgress>().secondsWritten > 0);
    QCOMPARE(job.state(), JoinState::Running);
    job.stop();
    QCOMPARE(job.state(), JoinState::Stopped);
    QVERIFY(!job.error());
    QVERIFY(WaitForConclusion(concluded));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Stopped);
    QFile kept(output);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's own file"));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

void TestParallelJoin::failingFileInTheMiddleFailsTheRun()
{
    const QString doomed = path(QStringLiteral("doomed file.mp3"));
    QVERIFY(QFile::copy(path(QStringLiteral("first.mp3")), doomed));
    const QString output = path(QStringLiteral("failed.wma"));
    JoinRequest request = Request({path(QStringLiteral("long.wav")), doomed, path(QStringLiteral("third.wma"))}, false,
                                  kAudioDefault, output);
    request.encodingThreads = 3;
    JoinJob job(MakeJoinPlan(request));
    job.prepare();
    // Checked and found fine, then gone by the time the join gets to it, with encoders at work
    // on the file before it.
    QVERIFY(QFile::remove(doomed));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.start();
    QVERIFY(WaitForConclusion(concluded, 60));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Failed);
    QVERIFY(job.error());
    QCOMPARE(job.error()->number(), AVERROR(ENOENT));
    QVERIFY2(job.error()->description().contains(doomed), ErrorOf(job));
    QCOMPARE(job.error()->item(), 1);
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

QTEST_MAIN(TestParallelJoin)
#include "tst_parallel_join.moc"
