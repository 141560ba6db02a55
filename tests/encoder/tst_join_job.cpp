#include "media_mutation.h"
#include "required_tool.h"
#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "file_size_limit.h"
#include "test_media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

extern "C" {
#include <libavutil/error.h>
}

using namespace EncoderTestTools;

namespace {

const QString kAudioDefault = QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoDefault = QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)");

// Times in seconds where a flash begins (pictures) and where a beep begins (audio samples).
QList<double> FlashOnsets(const QString &path, double frameRate)
{
    const std::vector<double> brightness = FrameBrightness(path);
    QList<double> onsets;
    for (size_t i = 0; i < brightness.size(); ++i)
        if (brightness[i] > 128 && (i == 0 || brightness[i - 1] <= 128))
            onsets << double(i) / frameRate;
    return onsets;
}

// When each decoded picture is shown, in seconds, in decoding order (as FrameBrightness).
QList<double> FrameTimes(const QString &path)
{
    QByteArray text;
    RunProgram(QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                QStringLiteral("-show_entries"), QStringLiteral("frame=best_effort_timestamp_time"), QStringLiteral("-of"),
                QStringLiteral("csv=p=0"), path},
               &text);
    QList<double> times;
    for (const QString &line : QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        times << line.trimmed().toDouble();
    return times;
}

QList<double> BeepOnsets(const QString &path, int sampleRate)
{
    const std::vector<qint16> samples = DecodedSamples(path, sampleRate, 1);
    QList<double> onsets;
    qint64 last = -sampleRate;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (qAbs(samples[i]) > 1000) {
            if (qint64(i) - last > sampleRate * 3 / 10)
                onsets << double(i) / sampleRate;
            last = qint64(i);
        }
    }
    return onsets;
}

} // namespace

// The join engine's face: a join planned from a request, run by a job that tells how it goes.
class TestJoinJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinsAudioFiles_data();
    void joinsAudioFiles();
    void joinsVideoFiles();
    void takesThePictureOfTheFirstItem();
    void keepsAudioAndVideoTogetherAtJoins();
    void showsEachItemsOwnFirstAndLastPicture_data();
    void showsEachItemsOwnFirstAndLastPicture();
    void joinsTheItemsInTheirOrder_data();
    void joinsTheItemsInTheirOrder();
    void stopRightAfterStartLeavesNothing();
    void stopAsTheOutputTakesItsNameKeepsIt();
    void destroyingARunningJobIsSafe();
    void refusesOutputsThatAreNotFiles_data();
    void refusesOutputsThatAreNotFiles();
    void fullDiskKeepsTheOldFile();
    void doesNotReplaceAFileThatAppeared();
    void failureDuringTheRunIsKept();
    void refusesBadSetups_data();
    void refusesBadSetups();
    void lastSamplesComeOutWhole_data();
    void lastSamplesComeOutWhole();
    void headerSaysTheLengthHeard_data();
    void headerSaysTheLengthHeard();
    void carriesTheTagsTheFilesShare_data();
    void carriesTheTagsTheFilesShare();
    void checkingShowsProgressAndStops();
    void reportsSkippedDamage();
    void refusesToWriteOverAnInput();
    void fitsTheOutputName_data();
    void fitsTheOutputName();
    void misuseIsRefused_data();
    void misuseIsRefused();
    void copyKeepsTheFilesOwnStreams();
    void stoppedCopyLeavesNothing_data();
    void stoppedCopyLeavesNothing();
    void failedCopyNamesTheFileAndKeepsTheOldOne_data();
    void failedCopyNamesTheFileAndKeepsTheOldOne();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestJoinJob::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("one.mp3")), 1.2));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("two.wav")), 0.7, 22050, 1));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("three.wma")), 1.0));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("clip.wmv")), 1.0, 320, 240));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("wide.mpg")), 1.0, 640, 360));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("silent.wmv")), 0.6, 176, 144, false));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("tone20.wav")), 20));
    const auto tagged = [this](const QString &name, const QString &artist) {
        QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.8")};
        if (name.endsWith(QLatin1String(".wma")))
            args << QStringLiteral("-c:a") << QStringLiteral("wmav2");
        for (const QString &tag : {QStringLiteral("artist=") + artist, QStringLiteral("album=Songs"),
                                   QStringLiteral("genre=Pop"), QStringLiteral("date=2003")})
            args << QStringLiteral("-metadata") << tag;
        return TestMedia::run(args << path(name));
    };
    QVERIFY(tagged(QStringLiteral("tagged.mp3"), QStringLiteral("The Band")));
    QVERIFY(tagged(QStringLiteral("tagged.wav"), QStringLiteral("The Band")));
    QVERIFY(tagged(QStringLiteral("tagged.wma"), QStringLiteral("The Band")));
    QVERIFY(tagged(QStringLiteral("other.mp3"), QStringLiteral("Someone Else")));
    // Files that can be joined without re-encoding, and one that cannot follow them.
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("c1.wma")), 1.0, 44100, 2, QStringLiteral("The Band")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("c2.wma")), 0.7, 44100, 2, QStringLiteral("The Band")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("c3.wma")), 1.3, 44100, 2, QStringLiteral("The Band")));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.5"), QStringLiteral("-ac"),
                            QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"),
                            QStringLiteral("96k"), path(QStringLiteral("t7.wma"))}));
}

void TestJoinJob::joinsAudioFiles_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("frameSize");
    QTest::newRow("default") << kAudioDefault << 44100 << 2 << 128000 << 2048;
    QTest::newRow("mono 22 kHz")
        << QStringLiteral("Windows Media Audio 8 for Dial-up Modem (Mono, 22.05 kHz, 32 Kbps)") << 22050 << 1 << 32000 << 1024;
    QTest::newRow("48 kHz") << QStringLiteral("Windows Media Audio 8 for Archiving (Stereo, 48 kHz, 192 Kbps)") << 48000 << 2
                            << 192000 << 2048;
}

// Every decoded sample of every file, in order, resampled to the profile; a chapter at each file.
void TestJoinJob::joinsAudioFiles()
{
    QFETCH(QString, profile);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(int, bitRate);
    QFETCH(int, frameSize);
    const QStringList inputs{path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav")), path(QStringLiteral("three.wma"))};
    const QString output = path(QStringLiteral("audio_%1.wma").arg(sampleRate));
    JoinJob job(Plan(inputs, false, profile, output));
    QSignalSpy progressed(&job, &JoinJob::progressed);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    QCOMPARE(job.state(), JoinState::Finished);

    const QJsonObject probe = Probe(output);
    QCOMPARE(probe.value(QStringLiteral("streams")).toArray().size(), 1);
    const QJsonObject audio = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    QCOMPARE(audio.value(QStringLiteral("sample_rate")).toString().toInt(), sampleRate);
    QCOMPARE(audio.value(QStringLiteral("channels")).toInt(), channels);
    QCOMPARE(audio.value(QStringLiteral("bit_rate")).toString().toInt(), bitRate);

    // The sum of what each file decodes to at the profile's format, and where each begins.
    qint64 sum = 0;
    QList<double> expectedStarts;
    for (const QString &input : inputs) {
        expectedStarts << double(sum) / sampleRate;
        sum += DecodedFrames(input, sampleRate, channels);
    }
    const qint64 decoded = DecodedFrames(output, sampleRate, channels);
    // Only the end adds to it: the last frame completed with silence, and one frame of silence
    // after it, which lets the decoder rebuild that last frame whole.
    QVERIFY2(decoded - sum >= frameSize - 6 && decoded - sum < 2 * frameSize + 6,
             qPrintable(QStringLiteral("decoded %1, inputs %2").arg(decoded).arg(sum)));

    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(starts[i] - expectedStarts[i]) < 0.002,
                 qPrintable(QStringLiteral("chapter %1 at %2, expected %3").arg(i).arg(starts[i]).arg(expectedStarts[i])));

    // The progress is seconds and bytes; the last notice tells the end.
    const JoinProgress progress = job.progress();
    QVERIFY(qAbs(progress.secondsWritten - double(sum) / sampleRate) < 0.1);
    QVERIFY(qAbs(progress.bytesWritten - QFileInfo(output).size()) < 8 * 1024);
    QVERIFY(!progressed.isEmpty());
    const JoinProgress last = progressed.last().at(0).value<JoinProgress>();
    QCOMPARE(last.secondsWritten, progress.secondsWritten);
    QCOMPARE(last.bytesWritten, progress.bytesWritten);
    QVERIFY2(qAbs(last.inputSeconds - (1.2 + 0.7 + 1.0)) < 0.1, qPrintable(QString::number(last.inputSeconds)));
}

// Pictures scaled to the profile's size keeping their shape, at its frame rate; files without
// audio get silence and files without video black pictures.
void TestJoinJob::joinsVideoFiles()
{
    const QStringList inputs{path(QStringLiteral("clip.wmv")), path(QStringLiteral("wide.mpg")),
                             path(QStringLiteral("silent.wmv")), path(QStringLiteral("one.mp3"))};
    const QString output = path(QStringLiteral("video.wmv"));
    JoinJob job(Plan(inputs, true, kVideoDefault, output));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const QJsonObject probe = Probe(output);
    const QJsonObject video = StreamOfType(probe, QStringLiteral("video"));
    const QJsonObject audio = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmv2"));
    QCOMPARE(video.value(QStringLiteral("width")).toInt(), 320);
    QCOMPARE(video.value(QStringLiteral("height")).toInt(), 240);
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    QCOMPARE(audio.value(QStringLiteral("sample_rate")).toString().toInt(), 44100);
    QCOMPARE(audio.value(QStringLiteral("channels")).toInt(), 2);

    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("clip"), QStringLiteral("wide"), QStringLiteral("silent"),
                                               QStringLiteral("one")}));
    const QList<double> starts = ChapterStarts(probe);
    // Each clip lasts about its second (0.6 s for the silent one); the audio file 1.2 s.
    const QList<double> expected{0, 1.0, 2.0, 2.6};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(starts[i] - expected[i]) < 0.07, qPrintable(QStringLiteral("chapter %1 at %2").arg(i).arg(starts[i])));
    const double total = starts[3] + double(DecodedFrames(path(QStringLiteral("one.mp3")), 44100, 2)) / 44100;

    // One picture per 1/25 s up to the end, and audio just as long.
    const std::vector<double> brightness = FrameBrightness(output);
    QVERIFY2(qAbs(double(brightness.size()) - total * 25) <= 1.0, qPrintable(QString::number(brightness.size())));
    const double audioSeconds = double(DecodedFrames(output, 44100, 2)) / 44100;
    // Up to two codec frames of silence at the end (see joinsAudioFiles).
    QVERIFY2(audioSeconds >= total - 0.005 && audioSeconds < total + 2.0 * 2048 / 44100 + 0.005,
             qPrintable(QString::number(audioSeconds)));

    // The audio-only file shows black.
    for (size_t i = size_t(starts[3] * 25) + 2; i < brightness.size(); ++i)
        QVERIFY2(brightness[i] < 20, qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(brightness[i])));

    // The 16:9 clip keeps its shape: black bars above and below, picture in the middle.
    QByteArray gray;
    QVERIFY(RunProgram(QStringLiteral("ffmpeg"),
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QStringLiteral("1.5"),
                        QStringLiteral("-i"), output, QStringLiteral("-frames:v"), QStringLiteral("1"),
                        QStringLiteral("-pix_fmt"), QStringLiteral("gray"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                        QStringLiteral("-")},
                       &gray));
    QCOMPARE(gray.size(), 320 * 240);
    const auto rowMean = [&](int from, int to) {
        double sum = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 320; ++x)
                sum += quint8(gray[y * 320 + x]);
        return sum / ((to - from) * 320);
    };
    QVERIFY2(rowMean(0, 25) < 20, qPrintable(QString::number(rowMean(0, 25))));   // 240 - 180 = 60 rows of bars
    QVERIFY2(rowMean(215, 240) < 20, qPrintable(QString::number(rowMean(215, 240))));
    QVERIFY2(rowMean(60, 180) > 40, qPrintable(QString::number(rowMean(60, 180))));
}

// Clips whose audio (1.2 s) is shorter than their video (2 s), each starting with a flash and a
// beep together: in the join, every flash still comes with its beep.
// A profile whose size and rate are "the same as the first item" gets the first file's picture.
void TestJoinJob::takesThePictureOfTheFirstItem()
{
    const QString output = path(QStringLiteral("first.wmv"));
    JoinPlan plan = Plan({path(QStringLiteral("wide.mpg")), path(QStringLiteral("clip.wmv"))}, true, kVideoDefault, output);
    // The default profile, its size and rate "the same as the first item".
    plan.settings.width = plan.settings.height = 0;
    plan.settings.frameRateNumerator = 0;
    JoinJob job(plan);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    const QJsonObject first = StreamOfType(Probe(path(QStringLiteral("wide.mpg"))), QStringLiteral("video"));
    const QJsonObject video = StreamOfType(Probe(output), QStringLiteral("video"));
    QCOMPARE(video.value(QStringLiteral("width")).toInt(), 640);
    QCOMPARE(video.value(QStringLiteral("height")).toInt(), 360);
    QCOMPARE(video.value(QStringLiteral("r_frame_rate")).toString(), first.value(QStringLiteral("r_frame_rate")).toString());
}

void TestJoinJob::keepsAudioAndVideoTogetherAtJoins()
{
    QStringList clips;
    for (const QString &name : {QStringLiteral("sync1.mpg"), QStringLiteral("sync2.wmv"), QStringLiteral("sync3.mpg")}) {
        QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=black:s=160x120:r=25:d=2,drawbox=c=white:t=fill:enable='lt(t,0.2)'"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=f=1000:d=1.2:sample_rate=44100,volume=volume=0:enable='gte(t,0.2)'")};
        if (name.endsWith(QLatin1String(".wmv")))
            args << QStringLiteral("-c:v") << QStringLiteral("wmv2") << QStringLiteral("-c:a") << QStringLiteral("wmav2");
        else
            args << QStringLiteral("-c:v") << QStringLiteral("mpeg1video") << QStringLiteral("-c:a") << QStringLiteral("mp2")
                 << QStringLiteral("-f") << QStringLiteral("mpeg");
        args << path(name);
        QVERIFY(TestMedia::run(args));
        clips << path(name);
    }
    const QString output = path(QStringLiteral("sync.wmv"));
    JoinJob job(Plan(clips, true, kVideoDefault, output));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const QList<double> flashes = FlashOnsets(output, 25);
    const QList<double> beeps = BeepOnsets(output, 44100);
    const QList<double> starts = ChapterStarts(Probe(output));
    QCOMPARE(flashes.size(), 3);
    QCOMPARE(beeps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each clip lasts its 2 s of video; the next begins there, pictures and sound together
        // (within a frame, plus the offset the clip itself has between them).
        QVERIFY2(qAbs(starts[i] - 2.0 * i) < 0.05, qPrintable(QString::number(starts[i])));
        QVERIFY2(qAbs(flashes[i] - starts[i]) < 0.045, qPrintable(QStringLiteral("%1 vs %2").arg(flashes[i]).arg(starts[i])));
        QVERIFY2(qAbs(beeps[i] - flashes[i]) < 0.06, qPrintable(QStringLiteral("beep %1, flash %2").arg(beeps[i]).arg(flashes[i])));
    }
}

void TestJoinJob::showsEachItemsOwnFirstAndLastPicture_data()
{
    QTest::addColumn<QStringList>("clips"); // as MarkedClip::parse reads them
    QTest::newRow("wmv after a variable-rate wmv")
        << QStringList{QStringLiteral("mark_vfr.wmv 3.0 variable"), QStringLiteral("mark.wmv 3.0")};
    QTest::newRow("mpeg after a variable-rate wmv")
        << QStringList{QStringLiteral("mark_vfr.wmv 3.0 variable"), QStringLiteral("mark.mpg 3.0")};
    QTest::newRow("five, silent, short audio, lengths between frames")
        << QStringList{QStringLiteral("mark.mpg 3.0"), QStringLiteral("mark_vfr.wmv 3.0 variable"),
                       QStringLiteral("mark_silent.wmv 1.1 audio=0"), QStringLiteral("mark_short.wmv 2.0 variable audio=0.7"),
                       QStringLiteral("mark.wmv 3.0")};
}

// In the written file, each chapter starts on the item's own first picture, the last picture
// before the next chapter is the item's own last, and the whole lasts as long as the items.
void TestJoinJob::showsEachItemsOwnFirstAndLastPicture()
{
    QFETCH(QStringList, clips);
    QStringList inputs;
    double laid = 0;
    for (const QString &text : clips) {
        const MarkedClip clip = MarkedClip::parse(text);
        if (!QFile::exists(path(clip.name)))
            QVERIFY(MakeMarkedClip(path(clip.name), clip.seconds, clip.variable, clip.audioSeconds));
        inputs << path(clip.name);
        laid += clip.seconds;
    }
    const QString output = path(QStringLiteral("marked.wmv"));
    JoinJob job(Plan(inputs, true, kVideoDefault, output));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const QJsonObject probe = Probe(output);
    const QList<double> starts = ChapterStarts(probe);
    const std::vector<double> brightness = FrameBrightness(output);
    const QList<double> times = FrameTimes(output);
    QCOMPARE(starts.size(), clips.size());
    QCOMPARE(qsizetype(brightness.size()), times.size());
    constexpr double kFrame = 1.0 / 25;
    QVERIFY2(qAbs(double(times.size()) * kFrame - laid) <= kFrame, qPrintable(QString::number(times.size())));
    // The length players show: the pictures' within a frame, and past them at most the one block
    // of 2,048 samples the WMA encoder pads its last frame to, and ASF's whole milliseconds.
    const double duration = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    constexpr double kAudioBlock = 2048.0 / 44100;
    QVERIFY2(duration >= laid - kFrame && duration <= laid + kFrame + kAudioBlock + 0.002,
             qPrintable(QString::number(duration)));

    // The pictures from each chapter's start to the next one's. ASF stamps are whole
    // milliseconds and the writer starts the pictures a little after the sound (2 ms here).
    constexpr double kStampSlack = 0.005;
    const auto frameAt = [&](double time) {
        qsizetype at = 0;
        while (at + 1 < times.size() && times[at + 1] <= time + kStampSlack)
            ++at;
        return at;
    };
    for (int i = 0; i < clips.size(); ++i) {
        const qsizetype first = frameAt(starts[i]);
        const qsizetype end = i + 1 < clips.size() ? frameAt(starts[i + 1]) : times.size();
        const QByteArray where = QStringLiteral("item %1 at %2 s, frames %3 to %4").arg(i).arg(starts[i]).arg(first).arg(end).toUtf8();
        QVERIFY2(qAbs(times[first] - starts[i]) <= kStampSlack, (where + ": first picture at " + QByteArray::number(times[first])).constData());
        QVERIFY2(brightness[size_t(first)] > 200, (where + " begins with " + QByteArray::number(brightness[size_t(first)])).constData());
        QVERIFY2(brightness[size_t(end - 1)] < 40, (where + " ends with " + QByteArray::number(brightness[size_t(end - 1)])).constData());
        for (qsizetype frame = first + 1; frame < end - 1; ++frame)
            QVERIFY2(brightness[size_t(frame)] > 40 && brightness[size_t(frame)] < 200,
                     (where + ": frame " + QByteArray::number(frame) + " is " + QByteArray::number(brightness[size_t(frame)])).constData());
    }
}

void TestJoinJob::joinsTheItemsInTheirOrder_data()
{
    QTest::addColumn<QList<int>>("order"); // the tracks by number, in the order asked for
    QList<int> listOrder;
    for (int n = 1; n <= 12; ++n)
        listOrder << n;
    QTest::newRow("12 items in list order") << listOrder;
    QTest::newRow("another order than the files were made in") << QList<int>{1, 3, 2};
}

// The plan has the items in the order asked for, each with a chapter named after its file, and
// the join lays them end to end in that order.
void TestJoinJob::joinsTheItemsInTheirOrder()
{
    QFETCH(QList<int>, order);
    const QString tone = path(QStringLiteral("short.wav"));
    QVERIFY(TestMedia::makeAudio(tone, 0.25));
    QStringList files;
    for (int n = 1; n <= order.size(); ++n) {
        const QString file = path(QStringLiteral("track%1.wav").arg(n, 2, 10, QLatin1Char('0')));
        QFile::remove(file);
        QVERIFY(QFile::copy(tone, file));
    }
    QStringList expected;
    for (int n : order) {
        files << path(QStringLiteral("track%1.wav").arg(n, 2, 10, QLatin1Char('0')));
        expected << QStringLiteral("track%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    const QString output = path(QStringLiteral("chain.wma"));
    JoinJob job(Plan(files, false, kAudioDefault, output));
    QCOMPARE(int(job.plan().items.size()), order.size());
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(job.plan().items[size_t(i)].path, files.at(i));
        QCOMPARE(job.plan().items[size_t(i)].chapterTitle, expected.at(i));
    }
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), expected);
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), order.size());
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY(qAbs(starts[i] - 0.25 * i) < 0.002);
}

void TestJoinJob::stopRightAfterStartLeavesNothing()
{
    const QString output = path(QStringLiteral("stopped.wmv"));
    JoinJob job(Plan({path(QStringLiteral("clip.wmv")), path(QStringLiteral("wide.mpg"))}, true, kVideoDefault, output));
    QSignalSpy states(&job, &JoinJob::stateChanged);
    QSignalSpy concluded(&job, &JoinJob::concluded);
    QCOMPARE(job.state(), JoinState::Ready);
    job.prepare();
    QCOMPARE(job.state(), JoinState::Ready);
    job.start();
    QCOMPARE(job.state(), JoinState::Running);
    job.stop();
    QCOMPARE(job.state(), JoinState::Stopped);
    QVERIFY(!job.error());
    QVERIFY(!job.outputCompleted());
    // Nothing of the unfinished join is left, under any name.
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    // The notices follow, the conclusion last: stopped, nothing completed, no error.
    QVERIFY(WaitForConclusion(concluded));
    const JoinConclusion conclusion = ConclusionOf(concluded);
    QCOMPARE(conclusion.state, JoinState::Stopped);
    QVERIFY(!conclusion.outputCompleted);
    QVERIFY(!conclusion.error);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).value<JoinState>(), JoinState::Stopped);
    // A job runs once.
    QVERIFY_THROWS_EXCEPTION(EncoderError, job.start());
}

// A stop (Ctrl-C, Cancel) that lands after the output took its name but before the news of it
// came: the output stays, and the job says it finished, so the command line says "the output is
// in place" rather than "nothing was written".
void TestJoinJob::stopAsTheOutputTakesItsNameKeepsIt()
{
    const QString output = path(QStringLiteral("stopped-late.wmv"));
    JoinJob job(Plan({path(QStringLiteral("clip.wmv"))}, true, kVideoDefault, output));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.prepare();
    job.start();
    // No events are handled meanwhile: the conclusion's notice waits, as it does while the
    // command line's loop handles the signal first.
    QDeadlineTimer deadline(120000);
    while (!job.outputCompleted() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(job.outputCompleted());
    QVERIFY(concluded.isEmpty());
    job.stop();
    QVERIFY(job.outputCompleted());
    QCOMPARE(job.state(), JoinState::Finished);
    QVERIFY(!job.error());
    QVERIFY(QFileInfo(output).size() > 0);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    QVERIFY(WaitForConclusion(concluded));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Finished);
}

void TestJoinJob::destroyingARunningJobIsSafe()
{
    const QString output = path(QStringLiteral("destroyed.wmv"));
    auto *job = new JoinJob(Plan({path(QStringLiteral("clip.wmv")), path(QStringLiteral("wide.mpg"))}, true, kVideoDefault, output));
    bool told = false;
    QObject::connect(job, &JoinJob::concluded, [&told] { told = true; });
    job->prepare();
    job->start();
    delete job;
    QCoreApplication::processEvents(); // the queued notices went with the job
    QVERIFY(!told);
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

void TestJoinJob::refusesOutputsThatAreNotFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("device") << "device" << "is a device, not a file.";
    QTest::newRow("folder") << "folder" << "is a folder, not a file.";
    QTest::newRow("named pipe") << "pipe" << "is a named pipe, not a file.";
    QTest::newRow("link to a folder") << "link" << "is a link to a folder, not a file.";
}

// Only a regular file, or a new name, is written: the engine says why it refuses the others,
// and leaves them as they were.
void TestJoinJob::refusesOutputsThatAreNotFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QString output;
    if (kind == QLatin1String("device")) {
        output = QStringLiteral("/dev/full");
        if (!QFileInfo::exists(output))
            QSKIP("no /dev/full here");
    } else {
        output = path(kind + QStringLiteral(".wma"));
    }
    // A copy of the files' own streams is refused the same way; its files fit one another.
    const auto inputs = [this](bool copy) {
        return copy ? QStringList{path(QStringLiteral("c1.wma")), path(QStringLiteral("c2.wma"))}
                    : QStringList{path(QStringLiteral("one.mp3")), path(QStringLiteral("three.wma"))};
    };
    // Plans made while the name was still free: the job finds out as it checks.
    std::vector<JoinPlan> earlier;
    if (kind != QLatin1String("device"))
        for (const bool copy : {false, true})
            earlier.push_back(Plan(inputs(copy), false, copy ? QString() : kAudioDefault, output));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(output));
    } else if (kind == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(output).constData(), 0600) == 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(path(QStringLiteral("target_folder"))));
        QVERIFY(QFile::link(path(QStringLiteral("target_folder")), output));
    }
    const QString refusal = QStringLiteral("\"%1\" %2").arg(output, says);
    struct stat before = {};
    QCOMPARE(::lstat(QFile::encodeName(output).constData(), &before), 0);
    for (const bool copy : {false, true}) {
        try {
            Plan(inputs(copy), false, copy ? QString() : kAudioDefault, output);
            QFAIL("the output was accepted");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), int(ErrorOutputNotAFile));
            QCOMPARE(error.description(), refusal);
        }
    }
    for (const JoinPlan &plan : earlier) {
        for (const bool prepare : {true, false}) {
            JoinJob job(plan);
            QSignalSpy concluded(&job, &JoinJob::concluded);
            if (prepare) {
                try {
                    job.prepare();
                    QFAIL("the output was accepted");
                } catch (const EncoderError &error) {
                    QCOMPARE(error.number(), int(ErrorOutputNotAFile));
                    QCOMPARE(error.description(), refusal);
                }
                QCOMPARE(job.state(), JoinState::Failed);
                continue;
            }
            job.start();
            QVERIFY(WaitForConclusion(concluded));
            const JoinConclusion conclusion = ConclusionOf(concluded);
            QCOMPARE(conclusion.state, JoinState::Failed);
            QVERIFY(conclusion.failedWhileChecking);
            QVERIFY(conclusion.error);
            QCOMPARE(conclusion.error->number(), int(ErrorOutputNotAFile));
            QCOMPARE(conclusion.error->description(), refusal);
            QCOMPARE(conclusion.error->item(), -1); // about the output, no file of the list
        }
    }
    struct stat after = {};
    QCOMPARE(::lstat(QFile::encodeName(output).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(PartFiles(QFileInfo(output).absolutePath()).isEmpty());
}

// A disk that fills up during the join: the run fails naming the output, an older file of its
// name is byte for byte as it was, and nothing of the join is left. The process's file size
// limit stands in for the full disk.
void TestJoinJob::fullDiskKeepsTheOldFile()
{
    const QString output = path(QStringLiteral("kept.wma"));
    const QByteArray old = QByteArrayLiteral("the user's old file, which must survive");
    QFile file(output);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();

    JoinJob job(Plan({path(QStringLiteral("tone20.wav")), path(QStringLiteral("one.mp3"))}, false, kAudioDefault, output));
    {
        const FileSizeLimit full(100 * 1024);
        QVERIFY(full.set);
        QVERIFY(RunToEnd(job));
    }
    QCOMPARE(job.state(), JoinState::Failed);
    QVERIFY(job.error());
    QVERIFY(!job.failedWhileChecking());
    QCOMPARE(job.error()->number(), AVERROR(EFBIG));
    QVERIFY2(job.error()->description().contains(output), ErrorOf(job));
    QCOMPARE(job.error()->item(), -1); // the output's failure, no file of the list
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// Told not to replace a file, the engine does not replace one that appears during the join.
void TestJoinJob::doesNotReplaceAFileThatAppeared()
{
    const QString output = path(QStringLiteral("appeared.wma"));
    JoinRequest request = Request({path(QStringLiteral("tone20.wav")), path(QStringLiteral("one.mp3"))}, false, kAudioDefault, output);
    request.replaceExisting = false;
    JoinJob job(MakeJoinPlan(request));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.start();
    QFile other(output);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    QVERIFY(WaitForConclusion(concluded));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Failed);
    QVERIFY(job.error());
    QCOMPARE(job.error()->number(), int(ErrorOutputExists));
    QVERIFY2(job.error()->description().contains(output), ErrorOf(job));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArrayLiteral("someone else's"));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    QFile::remove(output);
}

// A file that goes away after the start: the run ends, and says why.
void TestJoinJob::failureDuringTheRunIsKept()
{
    const QString doomed = path(QStringLiteral("doomed.mp3"));
    QVERIFY(QFile::copy(path(QStringLiteral("one.mp3")), doomed));
    const QString output = path(QStringLiteral("failed.wma"));
    JoinJob job(Plan({path(QStringLiteral("one.mp3")), doomed}, false, kAudioDefault, output));
    job.prepare();
    QVERIFY(QFile::remove(doomed));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.start();
    QVERIFY(WaitForConclusion(concluded));
    const JoinConclusion conclusion = ConclusionOf(concluded);
    QCOMPARE(conclusion.state, JoinState::Failed);
    QVERIFY(!conclusion.failedWhileChecking);
    QVERIFY(conclusion.error);
    QCOMPARE(conclusion.error->number(), AVERROR(ENOENT));
    QVERIFY2(conclusion.error->description().contains(doomed), ErrorOf(job));
    // The second file of the list.
    QCOMPARE(conclusion.error->item(), 1);
    QVERIFY(!QFileInfo::exists(output));
}

void TestJoinJob::refusesBadSetups_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("ofAFile"); // found when the files are checked, not when the join is planned
    QTest::newRow("missing file") << "missing.mp3" << false << kAudioDefault << "out.wma" << AVERROR(ENOENT)
                                  << "missing.mp3\" does not exist." << true;
    QTest::newRow("empty file") << "empty.mp3" << false << kAudioDefault << "out.wma" << AVERROR_INVALIDDATA
                                << "empty.mp3\" is empty." << true;
    QTest::newRow("not media") << "notes.mp3" << false << kAudioDefault << "out.wma" << AVERROR(EINVAL)
                               << "notes.mp3\" is not an audio or video file Splicewell can read." << true;
    QTest::newRow("no audio in an audio join") << "silent.wmv" << false << kAudioDefault << "out.wma"
                                               << int(ErrorNoAudioStream) << "silent.wmv\" has no audio." << true;
    QTest::newRow("no profile") << "one.mp3" << false << QString() << "out.wma" << int(ErrorNoProfile)
                                << "The output profile \"\" does not exist." << false;
    QTest::newRow("audio profile for video") << "clip.wmv" << true << kAudioDefault << "out.wmv"
                                             << int(ErrorProfileMismatch) << kAudioDefault << false;
    QTest::newRow("output folder missing") << "one.mp3" << false << kAudioDefault << "no/such/folder/out.wma"
                                           << AVERROR(ENOENT) << "out.wma" << true;
    QTest::newRow("no output name") << "one.mp3" << false << kAudioDefault << QString() << int(ErrorNoOutputFile)
                                    << "output" << false;
}

void TestJoinJob::refusesBadSetups()
{
    QFETCH(QString, input);
    QFETCH(bool, video);
    QFETCH(QString, profile);
    QFETCH(QString, output);
    QFETCH(int, number);
    QFETCH(QString, named);
    QFETCH(bool, ofAFile);
    QFile notes(path(QStringLiteral("notes.mp3")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("These are not the sounds you are looking for.\n");
    notes.close();
    QFile empty(path(QStringLiteral("empty.mp3")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    const QString outputPath = output.isEmpty() ? QString() : path(output);
    JoinRequest request = Request({path(QStringLiteral("one.mp3")), path(input)}, video, profile, outputPath);
    if (profile.isEmpty())
        request.profile = ProfileChoice::builtIn(QString());
    // A fault of the request is found when the join is planned.
    if (!ofAFile) {
        try {
            MakeJoinPlan(request);
            QFAIL("the join was planned");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(named), qPrintable(error.description()));
        }
        return;
    }
    // One of a file when the job checks the files: now, when prepared...
    const int item = input == QLatin1String("one.mp3") ? -1 : 1; // the output's fault, or the second file's
    {
        JoinJob job(MakeJoinPlan(request));
        try {
            job.prepare();
            QFAIL("prepare() accepted the files");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(named), qPrintable(error.description()));
            QCOMPARE(error.item(), item);
        }
        QCOMPARE(job.state(), JoinState::Failed);
        QVERIFY(job.failedWhileChecking());
        QVERIFY_THROWS_EXCEPTION(EncoderError, job.start());
        QVERIFY(outputPath.isEmpty() || !QFileInfo::exists(outputPath));
    }
    // ... or on its worker once started, ending the join with the same error.
    JoinJob job(MakeJoinPlan(request));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.start();
    QVERIFY(WaitForConclusion(concluded));
    const JoinConclusion conclusion = ConclusionOf(concluded);
    QCOMPARE(conclusion.state, JoinState::Failed);
    QVERIFY(conclusion.failedWhileChecking);
    QVERIFY(conclusion.error);
    QCOMPARE(conclusion.error->number(), number);
    QVERIFY2(conclusion.error->description().contains(named), qPrintable(conclusion.error->description()));
    QCOMPARE(conclusion.error->item(), item);
    QVERIFY(!QFileInfo::exists(outputPath));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

void TestJoinJob::fitsTheOutputName_data()
{
    QTest::addColumn<QString>("profile"); // empty: the files' own streams
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("written"); // the name the plan writes; empty when refused
    QTest::addColumn<QString>("reason");
    const QString mp3 = QStringLiteral("MP3 (Stereo, 44.1 kHz, 128 Kbps)");
    const QString m4a = QStringLiteral("AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)");
    QTest::newRow("ASF, no extension") << kAudioDefault << "mix" << false << "mix.wma" << "";
    QTest::newRow("ASF as .asf") << kAudioDefault << "mix.asf" << false << "mix.asf" << "";
    QTest::newRow("ASF as .mp3") << kAudioDefault << "mix.mp3" << false << "" << "a WMA list is written as a .wma file (ASF), not .mp3";
    QTest::newRow("ASF as .mp3, kept") << kAudioDefault << "mix.mp3" << true << "mix.mp3" << "";
    QTest::newRow("MP3 profile, no extension") << mp3 << "mix" << false << "mix.mp3" << "";
    QTest::newRow("MP3 profile as .wma") << mp3 << "mix.wma" << false << "" << "writes a .mp3 file, not .wma";
    QTest::newRow("M4A profile as .m4b") << m4a << "Book.M4B" << false << "Book.M4B" << "";
    QTest::newRow("copy of MP3 files, no extension") << "" << "twice" << false << "twice.mp3" << "";
    QTest::newRow("copy of MP3 files as .wma") << "" << "twice.wma" << false << ""
                                              << "MP3 files joined without re-encoding make a .mp3 file, not .wma";
}

// The plan writes what its name says: the extension is added where there is none, and one that
// names another kind of file is refused with the reason, unless kept.
void TestJoinJob::fitsTheOutputName()
{
    QFETCH(QString, profile);
    QFETCH(QString, output);
    QFETCH(bool, keep);
    QFETCH(QString, written);
    QFETCH(QString, reason);
    JoinRequest request = Request({path(QStringLiteral("one.mp3")), path(QStringLiteral("one.mp3"))}, false, profile, path(output));
    request.keepOutputExtension = keep;
    try {
        const JoinPlan plan = MakeJoinPlan(request);
        QVERIFY2(!written.isEmpty(), "a name that says another kind of file was taken");
        QCOMPARE(plan.outputPath, path(written));
        QCOMPARE(plan.outputExtensionAdded, !output.contains(QLatin1Char('.')));
    } catch (const EncoderError &error) {
        QVERIFY2(written.isEmpty(), qPrintable(error.description()));
        QCOMPARE(error.number(), int(ErrorOutputExtension));
        QVERIFY2(error.description().contains(reason), qPrintable(error.description()));
    }
}

// Creating the output empties its file, so an output that is also an input would lose it.
void TestJoinJob::refusesToWriteOverAnInput()
{
    const QString victim = path(QStringLiteral("victim.mp3"));
    QVERIFY(QFile::copy(path(QStringLiteral("one.mp3")), victim));
    const qint64 size = QFileInfo(victim).size();
    for (const bool copy : {false, true}) {
        try {
            Plan({path(QStringLiteral("one.mp3")), victim}, false, copy ? QString() : kAudioDefault, victim);
            QFAIL("an input was accepted as the output");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), int(ErrorOutputFailed));
            QVERIFY2(error.description().contains(victim), qPrintable(error.description()));
            QCOMPARE(error.item(), 1);
        }
        QCOMPARE(QFileInfo(victim).size(), size);
    }
}

void TestJoinJob::lastSamplesComeOutWhole_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::newRow("default") << kAudioDefault << 44100 << 2;
    QTest::newRow("mono 22 kHz") << QStringLiteral("Windows Media Audio 8 for Dial-up Modem (Mono, 22.05 kHz, 32 Kbps)")
                                 << 22050 << 1;
    QTest::newRow("48 kHz") << QStringLiteral("Windows Media Audio 8 for Archiving (Stereo, 48 kHz, 192 Kbps)") << 48000
                            << 2;
}

// The end of the join is as exact as its middle: the last samples do not fade out.
void TestJoinJob::lastSamplesComeOutWhole()
{
    QFETCH(QString, profile);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    // Tones at the profile's own format, so nothing is resampled, ending mid-frame.
    QStringList inputs;
    for (const auto &[name, tone] : {std::pair{"first", "sine=frequency=440:duration=1.5:sample_rate=%1"},
                                     std::pair{"second", "sine=frequency=660:duration=1.3:sample_rate=%1,volume=0.5"}}) {
        inputs << path(QStringLiteral("%1_%2.wav").arg(QLatin1String(name)).arg(sampleRate));
        QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QString::fromLatin1(tone).arg(sampleRate),
                                QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-c:a"),
                                QStringLiteral("pcm_s16le"), inputs.last()}));
    }
    const QString output = path(QStringLiteral("whole_%1.wma").arg(sampleRate));
    JoinJob job(Plan(inputs, false, profile, output));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    std::vector<qint16> expected;
    for (const QString &input : inputs) {
        const std::vector<qint16> samples = DecodedSamples(input, sampleRate, channels);
        expected.insert(expected.end(), samples.begin(), samples.end());
    }
    const std::vector<qint16> got = DecodedSamples(output, sampleRate, channels);
    const qint64 frames = qint64(expected.size()) / channels;
    QVERIFY(qint64(got.size()) / channels >= frames);

    constexpr qint64 kWindow = 2048;
    double middle = 0; // the worst window away from both ends
    for (qint64 from = 2 * kWindow; from + 3 * kWindow <= frames; from += kWindow)
        middle = std::max(middle, RelativeError(got, expected, channels, from, from + kWindow));
    const double first = RelativeError(got, expected, channels, 0, kWindow);
    const double last = RelativeError(got, expected, channels, frames - kWindow, frames);
    const QString figures = QStringLiteral("first %1, middle at most %2, last %3").arg(first).arg(middle).arg(last);
    QVERIFY2(middle > 0 && middle < 0.1, qPrintable(figures));
    // The same as anywhere in the middle (a faded end measured 6 to 90 times the middle's).
    QVERIFY2(first <= 2 * middle, qPrintable(figures));
    QVERIFY2(last <= 2 * middle, qPrintable(figures));
}

void TestJoinJob::headerSaysTheLengthHeard_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("video");
    QTest::newRow("audio") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("two.wav"), QStringLiteral("three.wma")}
                           << false;
    QTest::newRow("video") << QStringList{QStringLiteral("clip.wmv"), QStringLiteral("wide.mpg")} << true;
}

// ffprobe and MediaInfo give the length the decoder gives, within 5 ms, and no stream starts
// before zero.
void TestJoinJob::headerSaysTheLengthHeard()
{
    QFETCH(QStringList, inputs);
    QFETCH(bool, video);
    for (QString &input : inputs)
        input = path(input);
    const QString output = path(video ? QStringLiteral("length.wmv") : QStringLiteral("length.wma"));
    JoinJob job(Plan(inputs, video, video ? kVideoDefault : kAudioDefault, output));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const double heard = double(DecodedFrames(output, 44100, 2)) / 44100;
    const QJsonObject probe = Probe(output);
    const auto near = [heard](double seconds) { return std::abs(seconds - heard) <= 0.005; };
    const double formatSeconds = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    QVERIFY2(near(formatSeconds), qPrintable(QStringLiteral("ffprobe %1 s, decoded %2 s").arg(formatSeconds).arg(heard)));
    for (const QJsonValue &value : probe.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const double start = stream.value(QStringLiteral("start_time")).toString().toDouble();
        QVERIFY2(start >= 0, qPrintable(QStringLiteral("a stream starts at %1 s").arg(start)));
        if (stream.value(QStringLiteral("codec_type")).toString() == QLatin1String("audio")) {
            const double seconds = stream.value(QStringLiteral("duration")).toString().toDouble();
            QVERIFY2(near(seconds), qPrintable(QStringLiteral("audio stream %1 s, decoded %2 s").arg(seconds).arg(heard)));
        }
    }
    for (const QString &inform : {QStringLiteral("General;%Duration%"), QStringLiteral("Audio;%Duration%")}) {
        const double seconds = MediaInfo(output, inform).toDouble() / 1000;
        QVERIFY2(near(seconds), qPrintable(QStringLiteral("MediaInfo %1: %2 s, decoded %3 s").arg(inform).arg(seconds).arg(heard)));
    }
}

void TestJoinJob::carriesTheTagsTheFilesShare_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QStringList>("expected"); // Title, Album, Performer, Genre, Recorded date
    QTest::newRow("all agree") << QStringList{QStringLiteral("tagged.mp3"), QStringLiteral("tagged.wav"), QStringLiteral("tagged.wma")}
                               << false
                               << QStringList{QStringLiteral("agree"), QStringLiteral("Songs"), QStringLiteral("The Band"),
                                              QStringLiteral("Pop"), QStringLiteral("2003")};
    QTest::newRow("artist differs") << QStringList{QStringLiteral("tagged.mp3"), QStringLiteral("other.mp3"), QStringLiteral("tagged.wma")}
                                    << false
                                    << QStringList{QStringLiteral("differs"), QStringLiteral("Songs"), QString(),
                                                   QStringLiteral("Pop"), QStringLiteral("2003")};
    QTest::newRow("one untagged") << QStringList{QStringLiteral("tagged.mp3"), QStringLiteral("one.mp3")} << false
                                  << QStringList{QStringLiteral("untagged"), QString(), QString(), QString(), QString()};
    QTest::newRow("set by hand") << QStringList{QStringLiteral("tagged.mp3"), QStringLiteral("tagged.wav")} << true
                                 << QStringList{QStringLiteral("My Mix"), QStringLiteral("Hand Picked"), QStringLiteral("Me"),
                                                QStringLiteral("Pop"), QStringLiteral("2003")};
}

// Where every file has the same album, artist, genre or year, the output has it too, under the
// names MediaInfo (and Windows) read from ASF; the title is the output's name; chapters keep the
// files' names.
void TestJoinJob::carriesTheTagsTheFilesShare()
{
    QFETCH(QStringList, inputs);
    QFETCH(bool, byHand);
    QFETCH(QStringList, expected);
    for (QString &input : inputs)
        input = path(input);
    const QString output = path(QStringLiteral("%1.wma").arg(expected.first() == QLatin1String("My Mix") ? QStringLiteral("hand") : expected.first()));
    JoinRequest request = Request(inputs, false, kAudioDefault, output);
    if (byHand) {
        request.tags.title = QStringLiteral("My Mix");
        request.tags.artist = QStringLiteral("Me");
        request.tags.album = QStringLiteral("Hand Picked");
    }
    JoinJob job(MakeJoinPlan(request));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const QStringList got = MediaInfo(output, QStringLiteral("General;%Title%|%Album%|%Performer%|%Genre%|%Recorded_Date%"))
                                .split(QLatin1Char('|'));
    QCOMPARE(got, expected);
    QStringList chapters;
    for (const QString &input : inputs)
        chapters << QFileInfo(input).completeBaseName();
    QCOMPARE(ChapterTitles(Probe(output)), chapters);
}

// Started without prepare(), the job checks the files on its worker and tells how far it got,
// and a stop during the check leaves nothing behind.
void TestJoinJob::checkingShowsProgressAndStops()
{
    const QString tick = path(QStringLiteral("tick.wav"));
    QVERIFY(TestMedia::makeAudio(tick, 0.05));
    QStringList files;
    for (int n = 0; n < 200; ++n) {
        files << path(QStringLiteral("tick%1.wav").arg(n, 3, 10, QLatin1Char('0')));
        QFile::remove(files.last());
        QVERIFY(QFile::copy(tick, files.last()));
    }
    const QString output = path(QStringLiteral("ticks.wma"));
    {
        JoinJob job(Plan(files, false, kAudioDefault, output));
        QCOMPARE(job.state(), JoinState::Ready);
        QCOMPARE(job.fileCount(), 200);
        QSignalSpy states(&job, &JoinJob::stateChanged);
        QSignalSpy checked(&job, &JoinJob::filesChecked);
        QSignalSpy concluded(&job, &JoinJob::concluded);
        job.start();
        QTRY_VERIFY(!checked.isEmpty() && job.state() == JoinState::Checking);
        QCOMPARE(states.first().at(0).value<JoinState>(), JoinState::Checking);
        QCOMPARE(checked.last().at(1).toInt(), 200);
        QVERIFY(checked.last().at(0).toInt() > 0);
        job.stop();
        QCOMPARE(job.state(), JoinState::Stopped);
        QVERIFY2(job.checkedFiles() < 200, qPrintable(QString::number(job.checkedFiles())));
        QVERIFY(!job.error());
        QVERIFY(!QFileInfo::exists(output));
        QVERIFY(PartFiles(dir_.path()).isEmpty());
        QVERIFY(WaitForConclusion(concluded));
        QCOMPARE(ConclusionOf(concluded).state, JoinState::Stopped);
        QCOMPARE(states.last().at(0).value<JoinState>(), JoinState::Stopped);
    }

    // Left alone, the check counts every file, then the join runs. The counts told grow up to
    // the last one, and come no oftener than every tenth of a second.
    JoinJob job(Plan(files, false, kAudioDefault, output));
    QSignalSpy states(&job, &JoinJob::stateChanged);
    QSignalSpy checked(&job, &JoinJob::filesChecked);
    QSignalSpy concluded(&job, &JoinJob::concluded);
    QElapsedTimer clock;
    clock.start();
    job.start();
    QVERIFY(WaitForConclusion(concluded));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(!job.error(), ErrorOf(job));
    QVERIFY(!checked.isEmpty());
    int last = 0;
    for (const QList<QVariant> &notice : checked) {
        QVERIFY(notice.at(0).toInt() > last);
        QCOMPARE(notice.at(1).toInt(), 200);
        last = notice.at(0).toInt();
    }
    QCOMPARE(last, 200);
    QVERIFY2(checked.size() <= elapsed / 100 + 2, qPrintable(QStringLiteral("%1 notices in %2 ms").arg(checked.size()).arg(elapsed)));
    QList<JoinState> seen;
    for (const QList<QVariant> &notice : states)
        seen << notice.at(0).value<JoinState>();
    QCOMPARE(seen, (QList<JoinState>{JoinState::Checking, JoinState::Running, JoinState::Finished}));
    QCOMPARE(job.checkedFiles(), 200);
    QVERIFY(QFileInfo::exists(output));
    QVERIFY(std::abs(job.progress().inputSeconds - 200 * 0.05) < 200 * 0.03);
    for (const QString &file : files)
        QFile::remove(file);
}

// Damaged packets are skipped as players skip them, and said so when the join ends.
void TestJoinJob::reportsSkippedDamage()
{
    const QString damaged = path(QStringLiteral("damaged.mp3"));
    QVERIFY(TestMedia::makeAudio(damaged, 3.0));
    QVERIFY(MediaMutation::ZeroRuns(damaged, {10000, 20000, 30000}, 300));
    const QString output = path(QStringLiteral("despite.wma"));
    JoinJob job(Plan({path(QStringLiteral("one.mp3")), damaged}, false, kAudioDefault, output));
    QSignalSpy warned(&job, &JoinJob::warned);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    const QList<JoinWarning> warnings = job.warnings();
    QCOMPARE(warnings.size(), 1);
    const JoinWarning warning = warnings.first();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+) damaged packets? in 'damaged.mp3' (was|were) skipped$")).match(warning.description);
    QVERIFY2(match.hasMatch(), qPrintable(warning.description));
    QVERIFY(match.captured(1).toInt() >= 1);
    // Told as it came, with what it is about: the second file, and how many packets.
    QCOMPARE(warning.kind, JoinWarning::Kind::DamagedPackets);
    QCOMPARE(warning.item, 1);
    QCOMPARE(int(warning.amount), match.captured(1).toInt());
    QCOMPARE(warned.size(), 1);
    QCOMPARE(warned.first().at(0).value<JoinWarning>().description, warning.description);
}

void TestJoinJob::misuseIsRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("number");
    QTest::newRow("nothing to join") << "no items" << int(ErrorNoSources);
    QTest::newRow("start while running") << "start twice" << int(ErrorBadState);
    QTest::newRow("prepare after the start") << "prepare late" << int(ErrorBadState);
    QTest::newRow("start after a stop") << "start stopped" << int(ErrorBadState);
}

// A job runs once; an empty list is no join.
void TestJoinJob::misuseIsRefused()
{
    QFETCH(QString, step);
    QFETCH(int, number);
    const QString output = path(QStringLiteral("misuse.wma"));
    try {
        if (step == QLatin1String("no items")) {
            Plan({}, false, kAudioDefault, output);
        } else {
            JoinJob job(Plan({path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav"))}, false, kAudioDefault, output));
            if (step == QLatin1String("start stopped"))
                job.stop();
            job.start();
            if (step == QLatin1String("prepare late"))
                job.prepare();
            else
                job.start();
        }
        QFAIL("no error");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), number);
        QVERIFY(!error.description().isEmpty());
    }
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// Keeping the files' own streams: the same job, no profile; the output's packets are the files'.
void TestJoinJob::copyKeepsTheFilesOwnStreams()
{
    const QStringList inputs{path(QStringLiteral("c1.wma")), path(QStringLiteral("c2.wma")), path(QStringLiteral("c3.wma"))};
    const QString output = path(QStringLiteral("copied album.wma"));
    JoinJob job(Plan(inputs, false, QString(), output));
    QVERIFY(job.plan().keepOriginalStreams);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    QVERIFY(PartFiles(dir_.path()).isEmpty());

    const QJsonObject probe = Probe(output);
    const QJsonObject audio = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    QCOMPARE(audio.value(QStringLiteral("bit_rate")).toString().toInt(), 128000);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}));
    // The re-encoding join's tags: the output's own name as the title (not its temporary file's),
    // the artist every file has.
    const QJsonObject tags = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject();
    QCOMPARE(tags.value(QStringLiteral("title")).toString(), QStringLiteral("copied album"));
    QCOMPARE(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("The Band"));

    // Every input sample comes out again. The decoder holds back a stream's first frame (2048
    // samples here): each file alone loses one, the joined file only its very first.
    qint64 sum = 0;
    for (const QString &input : inputs)
        sum += DecodedFrames(input, 44100, 2);
    QCOMPARE(DecodedFrames(output, 44100, 2), sum + 2 * 2048);
    QByteArray errors;
    QVERIFY(RunProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), output,
                                                  QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                       &errors));
    QVERIFY2(errors.trimmed().isEmpty(), errors.constData());

    // The progress counts the copied time line: every file's frames, its first one included.
    const JoinProgress progress = job.progress();
    const double frames = double(sum + 3 * 2048) / 44100;
    QVERIFY2(qAbs(progress.secondsWritten - frames) < 0.01,
             qPrintable(QStringLiteral("%1 s written, %2 s of frames").arg(progress.secondsWritten).arg(frames)));
    QVERIFY(qAbs(progress.bytesWritten - QFileInfo(output).size()) < 8 * 1024);
    QVERIFY2(qAbs(progress.inputSeconds - 3.0) < 0.2, qPrintable(QString::number(progress.inputSeconds)));
}

void TestJoinJob::stoppedCopyLeavesNothing_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("while the files are checked") << false;
    QTest::newRow("prepared, then copying") << true;
}

void TestJoinJob::stoppedCopyLeavesNothing()
{
    QFETCH(bool, prepared);
    QStringList inputs;
    for (int i = 0; i < 40; ++i)
        inputs << path(QStringLiteral("c%1.wma").arg(i % 3 + 1));
    const QString output = path(QStringLiteral("stopped copy.wma"));
    const QByteArray old = QByteArrayLiteral("an older file of that name");
    QFile file(output);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();

    JoinJob job(Plan(inputs, false, QString(), output));
    QSignalSpy concluded(&job, &JoinJob::concluded);
    if (prepared)
        job.prepare();
    job.start();
    job.stop();
    QCOMPARE(job.state(), JoinState::Stopped);
    QVERIFY(!job.error());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    file.close();
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    QVERIFY(WaitForConclusion(concluded));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Stopped);
    QFile::remove(output);
}

void TestJoinJob::failedCopyNamesTheFileAndKeepsTheOldOne_data()
{
    QTest::addColumn<QString>("second");  // the file after c1.wma
    QTest::addColumn<bool>("removedAfterPreparing");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    QTest::newRow("another bit rate") << "t7.wma" << false << int(ErrorNotLossless)
                                      << "t7.wma: 96 kbps, the first item has 128 kbps";
    QTest::newRow("an MP3 item") << "one.mp3" << false << int(ErrorNotLossless) << "one.mp3: MP3 audio, the first item has WMA v2 audio";
    QTest::newRow("a file that is gone") << "gone.wma" << true << AVERROR(ENOENT) << "gone.wma";
}

// The old output stays as it was until a copy is complete; a failed one names the file.
void TestJoinJob::failedCopyNamesTheFileAndKeepsTheOldOne()
{
    QFETCH(QString, second);
    QFETCH(bool, removedAfterPreparing);
    QFETCH(int, number);
    QFETCH(QString, says);
    if (removedAfterPreparing)
        QVERIFY(QFile::copy(path(QStringLiteral("c2.wma")), path(second)));
    const QString output = path(QStringLiteral("kept copy.wma"));
    const QByteArray old = QByteArrayLiteral("the user's old file, which must survive");
    QFile file(output);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();

    for (bool prepare : {true, false}) {
        JoinJob job(Plan({path(QStringLiteral("c1.wma")), path(second), path(QStringLiteral("c3.wma"))}, false, QString(), output));
        QSignalSpy concluded(&job, &JoinJob::concluded);
        std::optional<EncoderError> failure;
        try {
            if (prepare)
                job.prepare();
            if (removedAfterPreparing)
                QVERIFY(QFile::remove(path(second)));
            job.start();
            QVERIFY(WaitForConclusion(concluded));
            QCOMPARE(ConclusionOf(concluded).state, JoinState::Failed);
            failure = ConclusionOf(concluded).error;
        } catch (const EncoderError &error) {
            failure = error;
        }
        QVERIFY(failure);
        QCOMPARE(failure->number(), number);
        QVERIFY2(failure->description().contains(says), qPrintable(failure->description()));
        QCOMPARE(failure->item(), 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        file.close();
        QVERIFY(PartFiles(dir_.path()).isEmpty());
        if (removedAfterPreparing)
            QVERIFY(QFile::copy(path(QStringLiteral("c2.wma")), path(second)));
    }
    QFile::remove(output);
    if (removedAfterPreparing)
        QFile::remove(path(second));
}

QTEST_GUILESS_MAIN(TestJoinJob)
#include "tst_join_job.moc"
