#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "required_tool.h"
#include "test_media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace EncoderTestTools;

namespace {

const QString kAudioDefault = QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoDefault = QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)");

// Root mean square of interleaved samples [from, to) frames, in full scale.
double Level(const std::vector<qint16> &samples, int channels, qint64 from, qint64 to)
{
    double sum = 0;
    qint64 count = 0;
    for (qint64 i = from * channels; i < to * channels && i < qint64(samples.size()); ++i, ++count)
        sum += double(samples[size_t(i)]) * samples[size_t(i)];
    return count ? std::sqrt(sum / count) / 32768.0 : 0;
}

// Whether the ffmpeg program decodes the whole file without a complaint.
bool DecodesToTheEnd(const QString &path)
{
    QByteArray errors;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                            QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("null"),
                                            QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(60000))
        return false;
    errors = ffmpeg.readAllStandardError();
    return ffmpeg.exitCode() == 0 && errors.trimmed().isEmpty();
}

} // namespace

// Joins written into the containers players use today by one encoder, with the container's own
// chapters, tags and gapless start.
class TestContainerOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void audiobookWithChaptersAndNoAddedSilence();
    void mp4VideoPlaysWithItsIndexInFront();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestContainerOutput::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("one.mp3")), 2.3, 44100, 2, QStringLiteral("Reader"), QStringLiteral("Opening")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("two.wav")), 1.7, 22050, 1, QStringLiteral("Reader"), QStringLiteral("Middle")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("three.wma")), 1.9, 48000, 2, QStringLiteral("Reader"), QStringLiteral("Close")));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("first.wmv")), 2.0, 320, 240));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("second.mpg")), 1.5, 640, 360));
}

// AAC in an .m4b: a chapter per item where it begins, the items' shared artist, the length the
// items add up to, and sound from the first sample (the encoder's priming is in the edit list,
// not heard).
void TestContainerOutput::audiobookWithChaptersAndNoAddedSilence()
{
    const QString output = path(QStringLiteral("book.m4b"));
    const QStringList files{path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav")), path(QStringLiteral("three.wma"))};
    JoinPlan plan = MakeJoinPlan(Request(files, false, kAudioDefault, output));
    plan.settings.container = QStringLiteral("ipod");
    plan.settings.audioCodec = QStringLiteral("aac");
    plan.settings.audioBitRate = 64000;
    JoinJob job(plan);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    QVERIFY(DecodesToTheEnd(output));
    const QJsonObject probe = Probe(output);
    QVERIFY(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString().contains(QLatin1String("mp4")));
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Opening"), QStringLiteral("Middle"), QStringLiteral("Close")}));
    const QList<double> starts = ChapterStarts(probe);
    const QList<double> expected{0, 2.3, 4.0};
    QCOMPARE(starts.size(), expected.size());
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(qAbs(starts.at(i) - expected.at(i)) < 0.03, qPrintable(QStringLiteral("chapter %1 at %2 s").arg(i).arg(starts.at(i))));
    const QJsonObject tags = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject();
    QCOMPARE(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Reader"));

    const std::vector<qint16> samples = DecodedSamples(output, 44100, 2);
    const qint64 frames = qint64(samples.size()) / 2;
    const qint64 items = qint64(std::llround(5.9 * 44100));
    QVERIFY2(qAbs(frames - items) <= 1024, qPrintable(QStringLiteral("%1 samples, the items have %2").arg(frames).arg(items)));
    // The tone is there from the first milliseconds, as it is in the first item.
    const std::vector<qint16> first = DecodedSamples(files.at(0), 44100, 2);
    const double expectedLevel = Level(first, 2, 0, 441);
    QVERIFY(expectedLevel > 0.01);
    QVERIFY2(Level(samples, 2, 0, 441) > expectedLevel / 2,
             qPrintable(QStringLiteral("the first 10 ms are at %1, the item's at %2").arg(Level(samples, 2, 0, 441)).arg(expectedLevel)));
}

// H.264 and AAC in an .mp4 at constant quality: plays to its end, lasts the items' length, a
// chapter per item, and the index before the media so that it plays while it streams.
void TestContainerOutput::mp4VideoPlaysWithItsIndexInFront()
{
    const QString output = path(QStringLiteral("clips.mp4"));
    const QStringList files{path(QStringLiteral("first.wmv")), path(QStringLiteral("second.mpg"))};
    JoinPlan plan = MakeJoinPlan(Request(files, true, kVideoDefault, output));
    plan.settings.container = QStringLiteral("mp4");
    plan.settings.videoCodec = QStringLiteral("libx264");
    plan.settings.videoQuality = 21;
    plan.settings.audioCodec = QStringLiteral("aac");
    plan.settings.audioBitRate = 160000;
    JoinJob job(plan);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    QVERIFY(DecodesToTheEnd(output));
    const QJsonObject probe = Probe(output);
    QCOMPARE(StreamOfType(probe, QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    const double seconds = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    QVERIFY2(qAbs(seconds - 3.5) <= 0.05, qPrintable(QStringLiteral("%1 s").arg(seconds)));
    QCOMPARE(FrameBrightness(output).size(), size_t(std::llround(3.5 * 25)));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 2);
    QVERIFY(qAbs(starts.at(1) - 2.0) < 0.05);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype moov = bytes.indexOf("moov");
    const qsizetype mdat = bytes.indexOf("mdat");
    QVERIFY(moov > 0 && mdat > 0);
    QVERIFY2(moov < mdat, "the index comes after the media");
}

QTEST_GUILESS_MAIN(TestContainerOutput)
#include "tst_container_output.moc"
