#include "required_tool.h"
#include "encoder_test_tools.h"
#include "join_producer.h"
#include "test_media.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace EncoderTestTools;

namespace {

// What the producer handed over, flattened: audio as 16-bit samples, pictures per frame index.
struct Collected
{
    std::vector<qint16> samples;
    int64_t silence = 0;
    std::vector<int64_t> itemStarts;
    std::vector<int64_t> itemFirstFrames;
    std::vector<std::pair<int64_t, int64_t>> pictureRanges;
    std::vector<double> pictureBrightness; // mean luma of each range's picture
    bool ended = false;
    double maxDrift = 0; // the largest gap in seconds between the audio and the video handed over
};

Collected Produce(const QStringList &paths, const OutputFormat &format)
{
    std::vector<JoinItem> items;
    for (const QString &path : paths)
        items.push_back(JoinItem{path, QString(), 0});
    Collected collected;
    const std::atomic<bool> stop{false};
    JoinProducer producer(
        items, format,
        [&](MediaUnit &&unit) {
            switch (unit.kind) {
            case MediaUnit::Kind::Samples: {
                const auto *data = reinterpret_cast<const qint16 *>(unit.frame->data[0]);
                collected.samples.insert(collected.samples.end(), data, data + unit.frame->nb_samples * format.channels);
                break;
            }
            case MediaUnit::Kind::Silence:
                collected.samples.insert(collected.samples.end(), size_t(unit.count * format.channels), 0);
                collected.silence += unit.count;
                break;
            case MediaUnit::Kind::Picture: {
                collected.pictureRanges.emplace_back(unit.first, unit.end);
                const AVFrame *picture = unit.frame.get();
                double sum = 0;
                for (int y = 0; y < picture->height; ++y)
                    for (int x = 0; x < picture->width; ++x)
                        sum += picture->data[0][y * picture->linesize[0] + x];
                collected.pictureBrightness.push_back(sum / (picture->width * picture->height));
                break;
            }
            case MediaUnit::Kind::ItemStart:
                collected.itemStarts.push_back(unit.position);
                collected.itemFirstFrames.push_back(unit.first);
                break;
            case MediaUnit::Kind::End:
                collected.ended = true;
                break;
            }
            if (format.hasVideo) {
                const double audio = double(collected.samples.size()) / format.channels / format.sampleRate;
                const double video = collected.pictureRanges.empty()
                    ? 0
                    : double(collected.pictureRanges.back().second) * format.frameRate.den / format.frameRate.num;
                collected.maxDrift = std::max(collected.maxDrift, std::abs(audio - video));
            }
            return true;
        },
        stop);
    producer.run();
    return collected;
}

OutputFormat AudioFormat(int sampleRate, int channels)
{
    OutputFormat format;
    format.sampleRate = sampleRate;
    format.channels = channels;
    format.sampleFormat = AV_SAMPLE_FMT_S16;
    return format;
}

// 44.1 kHz stereo with 160x120 pictures at 25 frames per second.
OutputFormat SmallVideoFormat()
{
    OutputFormat format = AudioFormat(44100, 2);
    format.hasVideo = true;
    format.width = 160;
    format.height = 120;
    format.pixelFormat = AV_PIX_FMT_YUV420P;
    format.frameRate = AVRational{25, 1};
    return format;
}

} // namespace

class TestJoinProducer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void audioIsLaidEndToEnd_data();
    void audioIsLaidEndToEnd();
    void keepsEveryDecodedSample_data();
    void keepsEveryDecodedSample();
    void padsTheShorterStreamOfEachFile();
    void interleavesFilesWithOneStream();
    void holdsTheLastPictureOfAVariableRateFile();
    void showsEachFilesOwnFirstAndLastPicture_data();
    void showsEachFilesOwnFirstAndLastPicture();

private:
    QTemporaryDir dir_;
};

void TestJoinProducer::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
}

void TestJoinProducer::audioIsLaidEndToEnd_data()
{
    QTest::addColumn<QList<int>>("cuts");
    QTest::newRow("three pieces") << QList<int>{0, 30000, 70001, 132300};
    QTest::newRow("one-sample piece") << QList<int>{0, 44100, 44101, 132300};
}

// A tone cut into pieces and joined again is the same tone, sample for sample.
void TestJoinProducer::audioIsLaidEndToEnd()
{
    QFETCH(QList<int>, cuts);
    const QString whole = dir_.filePath(QStringLiteral("whole.wav"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=441:sample_rate=44100:duration=3"), QStringLiteral("-ac"),
                            QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), whole}));
    QStringList pieces;
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const QString piece = dir_.filePath(QStringLiteral("piece%1.wav").arg(i));
        QVERIFY(TestMedia::run({QStringLiteral("-i"), whole, QStringLiteral("-af"),
                                QStringLiteral("atrim=start_sample=%1:end_sample=%2").arg(cuts[i]).arg(cuts[i + 1]),
                                QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), piece}));
        pieces << piece;
    }
    const Collected joined = Produce(pieces, AudioFormat(44100, 2));
    QVERIFY(joined.ended);
    QCOMPARE(joined.silence, 0);
    const std::vector<qint16> expected = DecodedSamples(whole, 44100, 2);
    QCOMPARE(qint64(expected.size()), qint64(cuts.last()) * 2);
    QCOMPARE(joined.samples.size(), expected.size());
    QVERIFY(joined.samples == expected);
    QCOMPARE(joined.itemStarts, (std::vector<int64_t>{cuts.begin(), cuts.end() - 1}));
}

void TestJoinProducer::keepsEveryDecodedSample_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("inputRate");
    QTest::addColumn<int>("inputChannels");
    QTest::addColumn<int>("outputRate");
    QTest::addColumn<int>("outputChannels");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("mp3 (encoder delay and padding)") << "tone.mp3" << 44100 << 2 << 44100 << 2 << 0;
    QTest::newRow("wma") << "tone.wma" << 44100 << 2 << 44100 << 2 << 0;
    QTest::newRow("wav resampled") << "tone.wav" << 22050 << 1 << 48000 << 2 << 2;
    QTest::newRow("mp3 resampled") << "tone32.mp3" << 32000 << 2 << 44100 << 1 << 2;
}

// Each file gives exactly as many samples as the ffmpeg program decodes from it.
void TestJoinProducer::keepsEveryDecodedSample()
{
    QFETCH(QString, name);
    QFETCH(int, inputRate);
    QFETCH(int, inputChannels);
    QFETCH(int, outputRate);
    QFETCH(int, outputChannels);
    QFETCH(int, tolerance);
    const QString path = dir_.filePath(name);
    QVERIFY(TestMedia::makeAudio(path, 1.3, inputRate, inputChannels));
    const Collected joined = Produce({path, path}, AudioFormat(outputRate, outputChannels));
    const qint64 once = DecodedFrames(path, outputRate, outputChannels);
    QVERIFY(once > 0);
    const qint64 got = qint64(joined.samples.size()) / outputChannels;
    QVERIFY2(qAbs(got - 2 * once) <= 2 * tolerance,
             qPrintable(QStringLiteral("%1 samples, expected %2").arg(got).arg(2 * once)));
    QCOMPARE(joined.silence, 0);
    QVERIFY(qAbs(joined.itemStarts.at(1) - once) <= tolerance);
}

// A file whose audio is shorter than its video gets silence, one without video gets black,
// and the next file starts with its audio and video together.
void TestJoinProducer::padsTheShorterStreamOfEachFile()
{
    const QString longVideo = dir_.filePath(QStringLiteral("long_video.mkv"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=white:size=160x120:rate=25:duration=2"), QStringLiteral("-f"),
                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), QStringLiteral("-c:v"),
                            QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), longVideo}));
    const QString videoOnly = dir_.filePath(QStringLiteral("video_only.mkv"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=white:size=320x180:rate=30:duration=1"), QStringLiteral("-c:v"),
                            QStringLiteral("mpeg4"), videoOnly}));
    const QString audioOnly = dir_.filePath(QStringLiteral("audio_only.wav"));
    QVERIFY(TestMedia::makeAudio(audioOnly, 0.5));

    const Collected joined = Produce({longVideo, videoOnly, audioOnly}, SmallVideoFormat());
    QVERIFY(joined.ended);

    // 2 s (video longer than its 1 s of audio), 1 s of video without audio, 0.5 s of audio.
    QCOMPARE(joined.itemStarts, (std::vector<int64_t>{0, 88200, 132300}));
    QCOMPARE(joined.itemFirstFrames, (std::vector<int64_t>{0, 50, 75}));
    // The audio-only file ends on the output frame nearest its 0.5 s: 88 frames in all.
    QCOMPARE(qint64(joined.samples.size()) / 2, 88 * 1764);
    QCOMPARE(joined.silence, 44100 + 44100 + (88 * 1764 - 132300 - 22050));
    // The silence of the first file is where its tone ended.
    QVERIFY(std::all_of(joined.samples.begin() + 44100 * 2, joined.samples.begin() + 88200 * 2, [](qint16 s) { return s == 0; }));

    // Every output frame gets exactly one picture, in order, up to the end of the last file.
    int64_t next = 0;
    for (const auto &[first, end] : joined.pictureRanges) {
        QCOMPARE(first, next);
        QVERIFY(end > first);
        next = end;
    }
    QCOMPARE(next, int64_t(88)); // 3.5 s at 25 frames per second
    // The audio-only file shows black, the others their white pictures (with black bars for 16:9).
    for (size_t i = 0; i < joined.pictureRanges.size(); ++i) {
        if (joined.pictureRanges[i].first >= 75)
            QCOMPARE(joined.pictureBrightness[i], 16.0);
        else
            QVERIFY2(joined.pictureBrightness[i] > 150, qPrintable(QString::number(joined.pictureBrightness[i])));
    }
}

// A file without audio, or without video, gets its silence or black along the way, so the
// output's audio and video never drift apart by more than a moment, however long the file.
void TestJoinProducer::interleavesFilesWithOneStream()
{
    const QString videoOnly = dir_.filePath(QStringLiteral("video_only_long.mkv"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=white:size=160x120:rate=25:duration=3"), QStringLiteral("-c:v"),
                            QStringLiteral("mpeg4"), videoOnly}));
    const QString audioOnly = dir_.filePath(QStringLiteral("audio_only_long.wav"));
    QVERIFY(TestMedia::makeAudio(audioOnly, 3));

    const Collected joined = Produce({videoOnly, audioOnly}, SmallVideoFormat());
    QVERIFY(joined.ended);
    QCOMPARE(joined.itemStarts, (std::vector<int64_t>{0, 132300}));
    QCOMPARE(qint64(joined.samples.size()) / 2, 2 * 132300);
    QVERIFY2(joined.maxDrift < 0.25, qPrintable(QString::number(joined.maxDrift)));
}

// The last picture of a variable-rate file has no duration of its own; it stays until the
// container says the video ends, so the next file starts when this one has ended: on the output
// frame nearest to it.
void TestJoinProducer::holdsTheLastPictureOfAVariableRateFile()
{
    // Ten pictures 40 ms apart, the last one held for 130 ms: 490 ms in all, by the header.
    const QString steady = dir_.filePath(QStringLiteral("steady.mkv"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=white:size=160x120:rate=25:duration=0.4"), QStringLiteral("-c:v"),
                            QStringLiteral("wmv2"), steady}));
    const QString variable = dir_.filePath(QStringLiteral("variable.wmv"));
    QVERIFY(TestMedia::run({QStringLiteral("-i"), steady, QStringLiteral("-c"), QStringLiteral("copy"),
                            QStringLiteral("-bsf:v"), QStringLiteral("setts=duration='if(eq(N,9),130,DURATION)'"), variable}));
    const QJsonObject probe = Probe(variable);
    QCOMPARE(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(), 0.49);
    const QString audio = dir_.filePath(QStringLiteral("after.wav"));
    QVERIFY(TestMedia::makeAudio(audio, 0.5));

    const Collected joined = Produce({variable, audio}, SmallVideoFormat());
    QVERIFY(joined.ended);
    // 0.49 s is nearest to frame 12 (0.48 s); held for a typical frame only, it would end at
    // 0.44 s, frame 11.
    QCOMPARE(joined.itemFirstFrames, (std::vector<int64_t>{0, 12}));
    QCOMPARE(joined.itemStarts, (std::vector<int64_t>{0, 12 * 1764}));
}

void TestJoinProducer::showsEachFilesOwnFirstAndLastPicture_data()
{
    QTest::addColumn<QStringList>("clips"); // as MarkedClip::parse reads them
    QTest::newRow("wmv after a variable-rate wmv")
        << QStringList{QStringLiteral("vfr.wmv 3.0 variable"), QStringLiteral("cfr.wmv 3.0")};
    QTest::newRow("mpeg after a variable-rate wmv")
        << QStringList{QStringLiteral("vfr.wmv 3.0 variable"), QStringLiteral("cfr.mpg 3.0")};
    QTest::newRow("constant rate")
        << QStringList{QStringLiteral("cfr.wmv 3.0"), QStringLiteral("cfr.mpg 3.0"), QStringLiteral("cfr.wmv 3.0")};
    QTest::newRow("five, lengths between frames, silent, short audio")
        << QStringList{QStringLiteral("vfr11.wmv 1.1 variable"), QStringLiteral("silent11.wmv 1.1 audio=0"),
                       QStringLiteral("short20.mpg 2.0 audio=1.0"), QStringLiteral("vfr11short.wmv 1.1 variable audio=0.5"),
                       QStringLiteral("cfr10.mpg 1.0")};
}

// Every file starts on the output frame where the lengths before it add up to, with its own
// first picture, and ends with its own last one; audio and pictures start and end together.
void TestJoinProducer::showsEachFilesOwnFirstAndLastPicture()
{
    QFETCH(QStringList, clips);
    QStringList paths;
    QList<double> seconds;
    for (const QString &text : clips) {
        const MarkedClip clip = MarkedClip::parse(text);
        const QString path = dir_.filePath(clip.name);
        if (!QFile::exists(path))
            QVERIFY(MakeMarkedClip(path, clip.seconds, clip.variable, clip.audioSeconds));
        paths << path;
        seconds << clip.seconds;
    }
    const Collected joined = Produce(paths, SmallVideoFormat());
    QVERIFY(joined.ended);

    // The brightness of the picture each output frame shows.
    std::vector<double> shown;
    for (size_t i = 0; i < joined.pictureRanges.size(); ++i) {
        const auto [first, end] = joined.pictureRanges[i];
        QCOMPARE(first, int64_t(shown.size()));
        shown.insert(shown.end(), size_t(end - first), joined.pictureBrightness[i]);
    }
    QCOMPARE(joined.itemFirstFrames.size(), size_t(clips.size()));
    double laid = 0;
    for (int i = 0; i < clips.size(); ++i) {
        const int64_t first = joined.itemFirstFrames[size_t(i)];
        const int64_t end = i + 1 < clips.size() ? joined.itemFirstFrames[size_t(i) + 1] : int64_t(shown.size());
        const QByteArray where = QStringLiteral("file %1, frames %2 to %3").arg(i).arg(first).arg(end).toUtf8();
        // Nearest to the frame its start falls in (the ASF stamps' milliseconds aside).
        QVERIFY2(qAbs(double(first) - laid * 25) <= 0.55, where.constData());
        QCOMPARE(joined.itemStarts[size_t(i)], first * 1764);
        QVERIFY2(end - first >= 2, where.constData());
        QVERIFY2(shown[size_t(first)] > 200, (where + " begins with " + QByteArray::number(shown[size_t(first)])).constData());
        QVERIFY2(shown[size_t(end - 1)] < 40, (where + " ends with " + QByteArray::number(shown[size_t(end - 1)])).constData());
        for (int64_t frame = first + 1; frame < end - 1; ++frame)
            QVERIFY2(shown[size_t(frame)] > 40 && shown[size_t(frame)] < 200,
                     (where + ": frame " + QByteArray::number(frame) + " is " + QByteArray::number(shown[size_t(frame)])).constData());
        laid += seconds[i];
    }
    QVERIFY2(qAbs(double(shown.size()) - laid * 25) <= 0.55, QByteArray::number(qulonglong(shown.size())).constData());
    QCOMPARE(qint64(joined.samples.size()) / 2, qint64(shown.size()) * 1764);
}

QTEST_GUILESS_MAIN(TestJoinProducer)
#include "tst_join_producer.moc"
