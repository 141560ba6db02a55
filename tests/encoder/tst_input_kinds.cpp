// Every kind of file the lists take, made with the ffmpeg program and joined by splicewell-join:
// the list type comes from the extensions, each item lasts as long as it does, and the pictures
// keep their colours and stand upright.
#include "encoder_test_tools.h"
#include "required_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace EncoderTestTools;

namespace {

QString JoinProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splicewell-join"));
}

// Runs the ffmpeg program quietly; false when it fails.
bool Ffmpeg(const QStringList &arguments)
{
    return RunProgram(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                                                            QStringLiteral("error")}
                                                    + arguments);
}

// Joins the files; the exit code, with standard error in *err.
int Join(const QStringList &arguments, QString *err)
{
    QProcess process;
    process.start(JoinProgram(), arguments);
    if (!process.waitForFinished(120000))
        return -1;
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One picture of the file, decoded at second `at` and shrunk to width x height, as grey levels
// or as RGB.
QByteArray Picture(const QString &path, double at, int width, int height, const char *pixelFormat, const QString &filter = {})
{
    QByteArray bytes;
    const QString scale = QStringLiteral("scale=%1:%2").arg(width).arg(height);
    RunProgram(QStringLiteral("ffmpeg"),
               // Seeking after the input: decoded from the start, so a clip with one key frame still
               // gives its picture at that time.
               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                QStringLiteral("-ss"), QString::number(at), QStringLiteral("-frames:v"), QStringLiteral("1"),
                QStringLiteral("-vf"), filter.isEmpty() ? scale : filter + QLatin1Char(',') + scale, QStringLiteral("-f"),
                QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QLatin1String(pixelFormat), QStringLiteral("-")},
               &bytes);
    return bytes;
}

// The tags every file of a join is made with, and what MediaInfo reads back of them from the
// output when the items' containers carry them (album, artist, genre).
const QStringList kTags{"-metadata", "album=Kinds", "-metadata", "artist=The Band", "-metadata", "genre=Pop"};

QString SharedTagsOf(const QString &output)
{
    return MediaInfo(output, QStringLiteral("General;%Album%|%Performer%|%Genre%"));
}

double Loudness(const std::vector<qint16> &samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

} // namespace

class TestInputKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void audioKinds_data();
    void audioKinds();
    void audioTrackChoice_data();
    void audioTrackChoice();
    void videoKinds_data();
    void videoKinds();
    void phoneVideoStandsUpright();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestInputKinds::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(Ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=330:sample_rate=44100:duration=1"), QStringLiteral("-ac"),
                    QStringLiteral("2")}
                   + kTags + QStringList{path(QStringLiteral("after.wav"))}));
    QVERIFY(Ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("testsrc2=size=160x120:rate=25:duration=1"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                    QStringLiteral("-i"), QStringLiteral("sine=frequency=330:sample_rate=44100:duration=1"),
                    QStringLiteral("-c:v"), QStringLiteral("wmv2"), QStringLiteral("-c:a"), QStringLiteral("wmav2")}
                   + kTags + QStringList{path(QStringLiteral("after.wmv"))}));
}

// Each audio kind, 1.5 s of tone, joined before a second of WAV into a WMA file: the second
// chapter starts where the first item ends. Where the file states its exact length (an MP4's
// edit list, an Ogg page's position) that is to the sample; raw AAC and Vorbis in Matroska do
// not say what their last frame's padding is, so they may run on by that.
void TestInputKinds::audioKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("encode");
    QTest::addColumn<double>("slack");
    QTest::addColumn<bool>("tagged"); // the container carries album, artist and genre
    const double exact = 0.001;
    QTest::newRow("flac") << "a.flac" << QStringList{"-c:a", "flac"} << exact << true;
    QTest::newRow("ogg vorbis") << "a.ogg" << QStringList{"-c:a", "libvorbis"} << exact << true;
    QTest::newRow("oga") << "a.oga" << QStringList{"-c:a", "flac", "-f", "ogg"} << exact << true;
    QTest::newRow("opus") << "a.opus" << QStringList{"-c:a", "libopus"} << exact << true;
    QTest::newRow("m4a aac") << "a.m4a" << QStringList{"-c:a", "aac"} << exact << true;
    QTest::newRow("m4b alac") << "a.m4b" << QStringList{"-c:a", "alac", "-f", "ipod"} << exact << true;
    QTest::newRow("raw aac") << "a.aac" << QStringList{"-c:a", "aac", "-f", "adts"} << 0.05 << false;
    QTest::newRow("aiff") << "a.aiff" << QStringList{"-c:a", "pcm_s16be"} << exact << false;
    QTest::newRow("aif") << "a.aif" << QStringList{"-c:a", "pcm_s24be", "-f", "aiff", "-write_id3v2", "1"} << exact << true;
    QTest::newRow("mka") << "a.mka" << QStringList{"-c:a", "libvorbis"} << 0.05 << true;
}

void TestInputKinds::audioKinds()
{
    QFETCH(QString, name);
    QFETCH(QStringList, encode);
    QFETCH(double, slack);
    QFETCH(bool, tagged);
    const QString input = path(name);
    QVERIFY(Ffmpeg(QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1.5", "-ac", "2"} + encode
                   + kTags + QStringList{input}));
    const QString output = path(QStringLiteral("audio_%1.wma").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    QString err;
    QCOMPARE(Join({QStringLiteral("-o"), output, input, path(QStringLiteral("after.wav"))}, &err), 0);
    const QJsonObject probe = Probe(output);
    QVERIFY(!StreamOfType(probe, QStringLiteral("audio")).isEmpty());
    QVERIFY(StreamOfType(probe, QStringLiteral("video")).isEmpty()); // an audio list: a WMA file
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("a"), QStringLiteral("after")}));
    const double second = ChapterStarts(probe).value(1);
    QVERIFY2(second >= 1.5 - 0.001 && second <= 1.5 + slack, qPrintable(QString::number(second, 'f', 6)));
    const double duration = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    QVERIFY2(duration >= 2.5 - 0.01 && duration <= 2.5 + slack + 0.1, qPrintable(QString::number(duration, 'f', 6)));
    // Tags both items have are the output's; a container without them (raw AAC, plain AIFF)
    // shares none.
    QCOMPARE(SharedTagsOf(output), tagged ? QStringLiteral("Kinds|The Band|Pop") : QStringLiteral("||"));
}

// A file with two audio tracks: the one marked as the default is joined, else the first.
void TestInputKinds::audioTrackChoice_data()
{
    QTest::addColumn<QStringList>("dispositions");
    QTest::addColumn<bool>("toneTaken"); // the tone is the second track, silence the first
    QTest::newRow("second is the default") << QStringList{"-disposition:a:0", "0", "-disposition:a:1", "default"} << true;
    QTest::newRow("first is the default") << QStringList{"-disposition:a:0", "default", "-disposition:a:1", "0"} << false;
    QTest::newRow("no default: the first") << QStringList{"-disposition:a:0", "0", "-disposition:a:1", "0"} << false;
}

void TestInputKinds::audioTrackChoice()
{
    QFETCH(QStringList, dispositions);
    QFETCH(bool, toneTaken);
    const QString input = path(QStringLiteral("tracks.mka"));
    QVERIFY(Ffmpeg(QStringList{"-f", "lavfi", "-i", "anullsrc=sample_rate=44100:channel_layout=stereo:duration=1", "-f",
                               "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-map", "0:a", "-map",
                               "1:a", "-c:a", "flac"}
                   + dispositions + QStringList{input}));
    const QString output = path(QStringLiteral("tracks.wma"));
    QString err;
    QCOMPARE(Join({QStringLiteral("--overwrite"), QStringLiteral("-o"), output, input, path(QStringLiteral("after.wav"))}, &err), 0);
    const std::vector<qint16> samples = DecodedSamples(output, 44100, 1);
    const double first = Loudness(samples, 4410, 39690); // the middle of the first item
    QVERIFY2(toneTaken ? first > 1000 : first < 50, qPrintable(QString::number(first)));
}

// Each video kind, a second of one colour, joined before a WMV clip into a WMV file: the second
// chapter starts a second in, and the colour comes out as it went in, whatever the coding (10-bit,
// full range, BT.709).
void TestInputKinds::videoKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("encode");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("tags");
    const QStringList aac{"-c:a", "aac"};
    // Album, artist and genre as the output carries them: what the items share of them, as far
    // as their containers hold them (FFmpeg reads an AVI's album back as its "product", the
    // ffmpeg program writes no tags into 3GP, MPEG transport streams have none).
    QTest::newRow("mp4 h264") << "v.mp4" << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"} + aac << QString("160x120") << QString("Kinds|The Band|Pop");
    QTest::newRow("m4v 10-bit") << "v.m4v" << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p10le", "-f", "mp4"} + aac << QString("160x120") << QString("Kinds|The Band|Pop");
    QTest::newRow("mkv bt709") << "v.mkv"
                               << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-vf", "scale=out_color_matrix=bt709",
                                              "-colorspace", "bt709", "-c:a", "libvorbis"} << QString("160x120") << QString("Kinds|The Band|Pop");
    // Larger than the output: brought down to it before its tones are mapped.
    QTest::newRow("mkv hdr10 bt2020") << "hdr.mkv"
                                      << QStringList{"-c:v", "libx265", "-vf", "scale=out_color_matrix=bt2020,format=yuv420p10le",
                                                     "-colorspace", "bt2020nc", "-color_primaries", "bt2020", "-color_trc",
                                                     "smpte2084", "-preset", "ultrafast", "-x265-params", "log-level=error", "-c:a",
                                                     "libopus"} << QString("640x480") << QString("Kinds|The Band|Pop");
    QTest::newRow("webm vp8") << "v.webm" << QStringList{"-c:v", "libvpx", "-c:a", "libvorbis"} << QString("160x120") << QString("Kinds|The Band|Pop");
    QTest::newRow("webm vp9") << "v9.webm" << QStringList{"-c:v", "libvpx-vp9", "-c:a", "libopus"} << QString("160x120") << QString("Kinds|The Band|Pop");
    QTest::newRow("mov full range") << "v.mov" << QStringList{"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"} + aac << QString("160x120") << QString("Kinds|The Band|Pop");
    QTest::newRow("avi") << "v.avi" << QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame"} << QString("160x120") << QString("|The Band|Pop");
    QTest::newRow("ts") << "v.ts" << QStringList{"-c:v", "mpeg2video", "-c:a", "mp2"} << QString("160x120") << QString("||");
    QTest::newRow("m2ts") << "v.m2ts" << QStringList{"-c:v", "libx264", "-c:a", "ac3", "-f", "mpegts"} << QString("160x120") << QString("||");
    QTest::newRow("mts") << "v.mts" << QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts"} << QString("160x120") << QString("||");
    QTest::newRow("3gp") << "v.3gp" << QStringList{"-c:v", "h263", "-s", "176x144", "-c:a", "aac", "-ar", "16000", "-ac", "1"} << QString("160x120") << QString("||");
    // A picture much larger than the output is decoded on several threads.
    QTest::newRow("mp4 h264 720p") << "hd.mp4" << QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"} + aac
                                   << QString("1280x720") << QString("Kinds|The Band|Pop");
    QTest::newRow("asf") << "v.asf" << QStringList{"-c:v", "wmv2", "-c:a", "wmav2"} << QString("160x120") << QString("Kinds|The Band|Pop");
}

void TestInputKinds::videoKinds()
{
    QFETCH(QString, name);
    QFETCH(QStringList, encode);
    QFETCH(QString, size);
    QFETCH(QString, tags);
    const QString input = path(name);
    QVERIFY(Ffmpeg(QStringList{"-f", "lavfi", "-i", QStringLiteral("color=c=0x3080C0:size=%1:rate=25:duration=1").arg(size), "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=44100:duration=1"}
                   + encode + kTags + QStringList{input}));
    const QString output = path(QStringLiteral("video_%1.wmv").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    QString err;
    QCOMPARE(Join({QStringLiteral("-o"), output, input, path(QStringLiteral("after.wmv"))}, &err), 0);
    const QJsonObject probe = Probe(output);
    QVERIFY(!StreamOfType(probe, QStringLiteral("video")).isEmpty());
    QCOMPARE(ChapterTitles(probe).size(), 2);
    const double second = ChapterStarts(probe).value(1);
    QVERIFY2(std::fabs(second - 1.0) <= 0.041, qPrintable(QString::number(second, 'f', 6)));
    // The tags both items have are the output's.
    QCOMPARE(SharedTagsOf(output), tags);

    // The middle of the picture in the middle of the first item: the colour the ffmpeg program
    // shows of the input ((48, 128, 192) as it was made; an HDR picture tone-mapped to SDR as
    // its zscale and tonemap filters do it), to within what the output's coding does to it: a
    // picture read in the wrong matrix (BT.709 as BT.601) is 5 levels off, an HDR picture shown
    // as if it were SDR tens of levels.
    const QString toneMapped = QStringLiteral("zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
                                              "tonemap=tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv,format=yuv420p");
    const bool hdr = name == QLatin1String("hdr.mkv");
    const QByteArray shown = Picture(input, 0.5, 16, 12, "rgb24", hdr ? toneMapped : QString());
    const QByteArray rgb = Picture(output, 0.5, 16, 12, "rgb24");
    QCOMPARE(shown.size(), 16 * 12 * 3);
    QCOMPARE(rgb.size(), 16 * 12 * 3);
    const int centre = (6 * 16 + 8) * 3;
    const int expected[3] = {uint8_t(shown.at(centre)), uint8_t(shown.at(centre + 1)), uint8_t(shown.at(centre + 2))};
    if (!hdr) {
        for (int channel = 0; channel < 3; ++channel)
            QVERIFY2(std::abs(expected[channel] - int((0x3080C0 >> (16 - 8 * channel)) & 0xFF)) <= 4, "the input's own colour");
    }
    for (int channel = 0; channel < 3; ++channel)
        QVERIFY2(std::abs(int(uint8_t(rgb.at(centre + channel))) - expected[channel]) <= 4,
                 qPrintable(QStringLiteral("channel %1: %2").arg(channel).arg(int(uint8_t(rgb.at(centre + channel))))));
}

// A phone clip stored lying down, white over black, with a display matrix that turns it a
// quarter: it comes out standing, the way players show it (the ffmpeg program turns it the same
// way), in the middle of the output frame with borders at the sides.
void TestInputKinds::phoneVideoStandsUpright()
{
    const QString lying = path(QStringLiteral("lying.mp4"));
    const QString phone = path(QStringLiteral("phone.mp4"));
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "color=white:size=320x160:rate=25:duration=1,drawbox=x=0:y=80:w=320:h=80:color=black:t=fill",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-c:v", "libx264", "-c:a", "aac", lying}));
    QVERIFY(Ffmpeg({"-i", lying, "-c", "copy", "-metadata:s:v:0", "rotate=90", phone}));
    // How a player shows it: 16 columns across a standing picture, which half is white.
    const QByteArray shown = Picture(phone, 0.5, 16, 32, "gray");
    QCOMPARE(shown.size(), 16 * 32);
    const bool whiteOnLeft = uint8_t(shown.at(16 * 16 + 2)) > 128;
    QCOMPARE(uint8_t(shown.at(16 * 16 + 13)) > 128, !whiteOnLeft);

    const QString output = path(QStringLiteral("phone.wmv"));
    QString err;
    QCOMPARE(Join({QStringLiteral("-o"), output, phone, path(QStringLiteral("after.wmv"))}, &err), 0);
    // The output is 320x240: a standing 160x320 picture fills 120x240 of it, in the middle.
    const QByteArray out = Picture(output, 0.5, 32, 24, "gray");
    QCOMPARE(out.size(), 32 * 24);
    const auto at = [&out](int x, int y) { return uint8_t(out.at(y * 32 + x)); };
    for (int y : {4, 12, 20}) {
        QVERIFY2(at(1, y) < 40 && at(30, y) < 40, "borders at the sides");
        QCOMPARE(at(12, y) > 128, whiteOnLeft);
        QCOMPARE(at(19, y) > 128, !whiteOnLeft);
    }
}

QTEST_GUILESS_MAIN(TestInputKinds)
#include "tst_input_kinds.moc"
