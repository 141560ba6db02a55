#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "required_tool.h"
#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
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

// Signal-to-distortion ratio in dB of decoded against source over interleaved samples [from, to).
double Sdr(const std::vector<qint16> &source, const std::vector<qint16> &decoded, qint64 from, qint64 to)
{
    double signal = 0;
    double distortion = 0;
    for (qint64 i = from; i < to && i < qint64(source.size()); ++i) {
        const double wanted = source[size_t(i)];
        const double got = i < qint64(decoded.size()) ? decoded[size_t(i)] : 0.0;
        signal += wanted * wanted;
        distortion += (wanted - got) * (wanted - got);
    }
    return 10 * std::log10((signal + 1) / (distortion + 1));
}

// Whether the ffmpeg program decodes the whole file without a complaint.
bool DecodesToTheEnd(const QString &path)
{
    QByteArray errors; // all it says, with nothing decoded going to its output
    return TestMedia::runProgram(QStringLiteral("ffmpeg"),
                                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                  QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                                 &errors, true)
        && errors.trimmed().isEmpty();
}

// Whether GStreamer's discoverer, a second player, reads the file and its length begins so.
bool GStreamerPlays(const QString &path, const char *length)
{
    QByteArray text;
    if (!RunProgram(QStringLiteral("gst-discoverer-1.0"), {path}, &text))
        return false;
    if (!text.contains(QByteArray("Duration: ") + length) || text.contains("error") || text.contains("Missing"))
        qWarning("%s", text.constData());
    return text.contains(QByteArray("Duration: ") + length) && !text.contains("error") && !text.contains("Missing");
}

} // namespace

// Joins written into the containers players use today by one encoder, with the container's own
// chapters, tags and gapless start.
class TestContainerOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void audioProfiles_data();
    void audioProfiles();
    void coverWhenEveryItemHasTheSame_data();
    void coverWhenEveryItemHasTheSame();
    void stoppedSpooledJoinLeavesNothing();
    void aacSegmentsJoinAtNoiseLevel();
    void videoProfiles_data();
    void videoProfiles();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestContainerOutput::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    SKIP_WITHOUT_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0")).isEmpty(),
                      "gst-discoverer-1.0 is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("one.mp3")), 2.6, 44100, 2, QStringLiteral("Reader"), QStringLiteral("Opening")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("two.wav")), 1.7, 22050, 1, QStringLiteral("Reader"), QStringLiteral("Middle")));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("three.wma")), 1.9, 48000, 2, QStringLiteral("Reader"), QStringLiteral("Close")));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("first.wmv")), 2.0, 320, 240));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("second.mpg")), 1.5, 640, 360));
}

// Each audio profile of today's formats joins three items of mixed kinds into a file that plays
// to its end, lasts the items' length (within a codec frame), starts with the first item's sound
// (the encoder's priming is in the container's gapless form, not heard), and carries a chapter
// per item named after its title, and the items' shared artist, as ffprobe reads them.
void TestContainerOutput::audioProfiles_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("rate");
    QTest::newRow("mp3 vbr") << QStringLiteral("MP3 (Stereo, 44.1 kHz, VBR about 190 Kbps)") << QStringLiteral("mp3") << QStringLiteral("mp3") << 44100;
    QTest::newRow("mp3 cbr") << QStringLiteral("MP3 (Stereo, 44.1 kHz, 128 Kbps)") << QStringLiteral("mp3") << QStringLiteral("mp3") << 44100;
    QTest::newRow("m4a") << QStringLiteral("AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)") << QStringLiteral("m4a") << QStringLiteral("aac") << 44100;
    QTest::newRow("m4b") << QStringLiteral("Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)") << QStringLiteral("m4b") << QStringLiteral("aac") << 44100;
    QTest::newRow("opus") << QStringLiteral("Opus (Stereo, 48 kHz, 96 Kbps)") << QStringLiteral("opus") << QStringLiteral("opus") << 48000;
    // The items' rates differ, so 44.1 kHz.
    QTest::newRow("flac") << QStringLiteral("FLAC (Lossless, 16-bit, the items' sample rate)") << QStringLiteral("flac") << QStringLiteral("flac") << 44100;
}

void TestContainerOutput::audioProfiles()
{
    QFETCH(QString, profile);
    QFETCH(QString, extension);
    QFETCH(QString, codec);
    QFETCH(int, rate);
    const QString output = path(QStringLiteral("book_%1.%2").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')), extension));
    const QStringList files{path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav")), path(QStringLiteral("three.wma"))};
    JoinJob job(MakeJoinPlan(Request(files, false, profile, output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    QVERIFY(DecodesToTheEnd(output));
    QVERIFY2(GStreamerPlays(output, "0:00:06."), qPrintable(output));
    const QJsonObject probe = Probe(output);
    const QJsonObject audio = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), codec);
    QCOMPARE(audio.value(QStringLiteral("sample_rate")).toString().toInt(), rate);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Opening"), QStringLiteral("Middle"), QStringLiteral("Close")}));
    const QList<double> starts = ChapterStarts(probe);
    // 2.6 s: a start past the half second (FFmpeg's Ogg muxer rounded it up to the next second).
    const QList<double> expected{0, 2.6, 4.3};
    QCOMPARE(starts.size(), expected.size());
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(qAbs(starts.at(i) - expected.at(i)) < 0.03, qPrintable(QStringLiteral("chapter %1 at %2 s").arg(i).arg(starts.at(i))));
    QJsonObject tags = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject();
    if (tags.isEmpty())
        tags = audio.value(QStringLiteral("tags")).toObject(); // Ogg keeps its comments with the stream
    QString artist;
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it)
        if (it.key().compare(QLatin1String("artist"), Qt::CaseInsensitive) == 0)
            artist = it.value().toString();
    QCOMPARE(artist, QStringLiteral("Reader"));
    QCOMPARE(MediaInfo(output, QStringLiteral("General;%Performer%")).trimmed(), QStringLiteral("Reader"));

    const std::vector<qint16> samples = DecodedSamples(output, rate, 2);
    const qint64 frames = qint64(samples.size()) / 2;
    const qint64 items = qint64(std::llround(6.2 * rate));
    QVERIFY2(qAbs(frames - items) <= 1152, qPrintable(QStringLiteral("%1 samples, the items have %2").arg(frames).arg(items)));
    // The tone is there from the first milliseconds, as it is in the first item.
    const std::vector<qint16> first = DecodedSamples(files.at(0), rate, 2);
    const double expectedLevel = Level(first, 2, 0, rate / 100);
    QVERIFY(expectedLevel > 0.01);
    QVERIFY2(Level(samples, 2, 0, rate / 100) > expectedLevel / 2,
             qPrintable(QStringLiteral("the first 10 ms are at %1, the item's at %2").arg(Level(samples, 2, 0, rate / 100)).arg(expectedLevel)));
}

// The items' cover goes into the output where the container keeps one, when every item has the
// same picture; items with different covers, or one without, give none.
void TestContainerOutput::coverWhenEveryItemHasTheSame_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("extension");
    QTest::newRow("mp3") << QStringLiteral("MP3 (Stereo, 44.1 kHz, 128 Kbps)") << QStringLiteral("mp3");
    QTest::newRow("m4b") << QStringLiteral("Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)") << QStringLiteral("m4b");
    QTest::newRow("flac") << QStringLiteral("FLAC (Lossless, 16-bit, the items' sample rate)") << QStringLiteral("flac");
}

void TestContainerOutput::coverWhenEveryItemHasTheSame()
{
    QFETCH(QString, profile);
    QFETCH(QString, extension);
    // Two pictures, and three covered items: two with the first picture, one with the second.
    const QString red = path(QStringLiteral("red.jpg"));
    const QString blue = path(QStringLiteral("blue.png"));
    if (!QFileInfo::exists(red)) {
        QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=red:size=64x64"),
                                QStringLiteral("-frames:v"), QStringLiteral("1"), red}));
        QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=blue:size=48x48"),
                                QStringLiteral("-frames:v"), QStringLiteral("1"), blue}));
        const QStringList covers{red, red, blue};
        for (int i = 0; i < 3; ++i)
            QVERIFY(TestMedia::run({QStringLiteral("-i"), path(QStringLiteral("one.mp3")), QStringLiteral("-i"), covers.at(i),
                                    QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-map"), QStringLiteral("1"),
                                    QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-disposition:v"), QStringLiteral("attached_pic"),
                                    path(QStringLiteral("covered%1.mp3").arg(i))}));
    }
    const auto coverOf = [](const QString &file) {
        const QJsonObject probe = Probe(file);
        for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray()) {
            const QJsonObject object = stream.toObject();
            if (object.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 1)
                return QStringLiteral("%1 %2x%3").arg(object.value(QStringLiteral("codec_name")).toString())
                    .arg(object.value(QStringLiteral("width")).toInt()).arg(object.value(QStringLiteral("height")).toInt());
        }
        return QString();
    };

    const QString same = path(QStringLiteral("covered_same.%1").arg(extension));
    JoinJob job(MakeJoinPlan(Request({path(QStringLiteral("covered0.mp3")), path(QStringLiteral("covered1.mp3"))}, false, profile, same)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    QCOMPARE(coverOf(same), QStringLiteral("mjpeg 64x64"));
    QVERIFY(DecodesToTheEnd(same));
    QVERIFY2(GStreamerPlays(same, "0:00:0"), qPrintable(same));

    const QString mixed = path(QStringLiteral("covered_mixed.%1").arg(extension));
    JoinJob other(MakeJoinPlan(Request({path(QStringLiteral("covered0.mp3")), path(QStringLiteral("covered2.mp3"))}, false, profile, mixed)));
    QVERIFY(RunToEnd(other));
    QVERIFY2(!other.error(), ErrorOf(other));
    QCOMPARE(coverOf(mixed), QString());
}

// An MP3, Opus or FLAC join keeps its packets in a spool beside the output until the end:
// stopped half-way, it leaves neither the spool nor a partial output, and the user's old file
// at the output's name stays as it was.
void TestContainerOutput::stoppedSpooledJoinLeavesNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("album.flac"));
    {
        QFile old(output);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's own file");
    }
    const QString longWav = path(QStringLiteral("long.wav"));
    if (!QFileInfo::exists(longWav))
        QVERIFY(TestMedia::makeAudio(longWav, 60));
    JoinJob job(MakeJoinPlan(Request(QStringList(60, longWav), false,
                                     QStringLiteral("FLAC (Lossless, 16-bit, the items' sample rate)"), output)));
    QSignalSpy progressed(&job, &JoinJob::progressed);
    QSignalSpy concluded(&job, &JoinJob::concluded);
    job.prepare();
    job.start();
    // Stopped once packets are being spooled, as the join tells while its one encoder works (the
    // progress must come before the end, or the stop would land on a finished join).
    QVERIFY(progressed.wait(60000));
    while (progressed.last().at(0).value<JoinProgress>().secondsWritten <= 0)
        QVERIFY(progressed.wait(60000));
    QCOMPARE(job.state(), JoinState::Running);
    job.stop();
    QVERIFY(WaitForConclusion(concluded));
    QCOMPARE(ConclusionOf(concluded).state, JoinState::Stopped);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("album.flac")});
    QFile kept(output);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's own file"));
}

// An AAC output is encoded in segments side by side, each encoder started seconds early. Up to
// the first seam the output is, sample for sample, what one encoder running through writes (the
// ffmpeg program with the same encoder and bit rate); from the seam on another encoder's packets
// take over (they differ), without a lost or doubled frame (which would drop the second after the
// seam to about 0 dB) and coded as well as one encoder would, within the codec's noise.
void TestContainerOutput::aacSegmentsJoinAtNoiseLevel()
{
    constexpr int rate = 44100;
    QStringList items;
    std::vector<qint16> source;
    for (int i = 0; i < 3; ++i) {
        // Tones, a gliding tone, noise and bursts of noise: the encoder's choices of window and bits vary.
        const QString item = path(QStringLiteral("music%1.wav").arg(i));
        const QString left = QStringLiteral("0.3*sin(2*PI*%1*t)+0.2*sin(2*PI*(1200+200*sin(3*t))*t)"
                                            "+0.15*(2*random(0)-1)*lt(mod(t\\,0.37)\\,0.05)+0.05*(2*random(1)-1)").arg(370 + 70 * i);
        const QString right = QStringLiteral("0.3*sin(2*PI*%1*t)+0.1*(2*random(2)-1)").arg(530 + 30 * i);
        QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("aevalsrc=%1|%2:s=%3:d=15").arg(left, right).arg(rate),
                                QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), item}));
        const std::vector<qint16> samples = DecodedSamples(item, rate, 2);
        QCOMPARE(qint64(samples.size()), qint64(15 * rate * 2));
        source.insert(source.end(), samples.begin(), samples.end());
        items << item;
    }
    const QString sourceFile = path(QStringLiteral("music.raw"));
    {
        QFile raw(sourceFile);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(reinterpret_cast<const char *>(source.data()), qint64(source.size() * 2));
    }
    const QString profile = QStringLiteral("AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)");
    const QString output = path(QStringLiteral("music.m4a"));
    JoinPlan plan = MakeJoinPlan(Request(items, false, profile, output));
    plan.encodingThreads = 2;
    JoinJob job(plan);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    const QString baseline = path(QStringLiteral("music_one_encoder.m4a"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"), QString::number(rate),
                            QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-i"), sourceFile, QStringLiteral("-c:a"),
                            QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k"), baseline}));
    const std::vector<qint16> joined = DecodedSamples(output, rate, 2);
    const std::vector<qint16> one = DecodedSamples(baseline, rate, 2);
    QVERIFY(qAbs(qint64(joined.size()) - qint64(source.size())) <= 2 * 1024 * 2);

    // The first seam: some 40 s in, at a frame's start.
    const qint64 seam = (40 * rate + 1023) / 1024 * 1024;
    const qint64 agreeing = std::mismatch(joined.begin(), joined.end(), one.begin(), one.end()).first - joined.begin();
    QVERIFY2(agreeing >= (seam - 2048) * 2 && agreeing < (seam + rate) * 2,
             qPrintable(QStringLiteral("the joined output follows one encoder's up to sample %1; the seam is at %2").arg(agreeing / 2).arg(seam)));
    const double atSeam = Sdr(source, joined, seam * 2, (seam + rate) * 2);
    const double oneAtSeam = Sdr(source, one, seam * 2, (seam + rate) * 2);
    QVERIFY2(atSeam > oneAtSeam - 1.5, qPrintable(QStringLiteral("the second after the seam: %1 dB, one encoder's %2 dB").arg(atSeam).arg(oneAtSeam)));
    const double whole = Sdr(source, joined, 0, qint64(source.size()));
    const double oneWhole = Sdr(source, one, 0, qint64(source.size()));
    qInfo("signal to distortion: the second after the seam %.2f dB (one encoder %.2f dB), the whole file %.2f dB (%.2f dB)",
          atSeam, oneAtSeam, whole, oneWhole);
    QVERIFY2(whole > oneWhole - 0.3, qPrintable(QStringLiteral("the whole file: %1 dB, one encoder's %2 dB").arg(whole).arg(oneWhole)));
}

// The video profiles: H.264 at constant quality with AAC in an .mp4 or Opus in an .mkv. The
// output plays to its end, lasts the items' length, has a chapter per item, and an MP4 has its
// index before the media so that it plays while it streams.
void TestContainerOutput::videoProfiles_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fps");
    QTest::newRow("mp4, first item's picture") << QStringLiteral("H.264 in MP4 (same size and frame rate as the first item, AAC 160 Kbps)")
                                               << QStringLiteral("mp4") << QStringLiteral("aac") << 320 << 25;
    QTest::newRow("mp4, 720p") << QStringLiteral("H.264 in MP4 (1280x720, 30 fps, AAC 160 Kbps)") << QStringLiteral("mp4")
                               << QStringLiteral("aac") << 1280 << 30;
    QTest::newRow("mkv") << QStringLiteral("H.264 in MKV (same size and frame rate as the first item, Opus 128 Kbps)")
                         << QStringLiteral("mkv") << QStringLiteral("opus") << 320 << 25;
}

void TestContainerOutput::videoProfiles()
{
    QFETCH(QString, profile);
    QFETCH(QString, extension);
    QFETCH(QString, audioCodec);
    QFETCH(int, width);
    QFETCH(int, fps);
    const QString output = path(QStringLiteral("clips_%1.%2").arg(QTest::currentDataTag()).arg(extension));
    const QStringList files{path(QStringLiteral("first.wmv")), path(QStringLiteral("second.mpg"))};
    JoinJob job(MakeJoinPlan(Request(files, true, profile, output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    QVERIFY(DecodesToTheEnd(output));
    QVERIFY2(GStreamerPlays(output, "0:00:03."), qPrintable(output));
    const QJsonObject probe = Probe(output);
    const QJsonObject video = StreamOfType(probe, QStringLiteral("video"));
    QCOMPARE(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    QCOMPARE(video.value(QStringLiteral("width")).toInt(), width);
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), audioCodec);
    const double seconds = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    QVERIFY2(qAbs(seconds - 3.5) <= 0.05, qPrintable(QStringLiteral("%1 s").arg(seconds)));
    QVERIFY(qAbs(qint64(FrameBrightness(output).size()) - std::llround(3.5 * fps)) <= 1);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 2);
    QVERIFY2(qAbs(starts.at(1) - 2.0) < 0.05, qPrintable(QStringLiteral("%1 s").arg(starts.at(1))));

    if (extension == QLatin1String("mp4")) {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype moov = bytes.indexOf("moov");
        const qsizetype mdat = bytes.indexOf("mdat");
        QVERIFY(moov > 0 && mdat > 0);
        QVERIFY2(moov < mdat, "the index comes after the media");
    }
}

QTEST_GUILESS_MAIN(TestContainerOutput)
#include "tst_container_output.moc"
