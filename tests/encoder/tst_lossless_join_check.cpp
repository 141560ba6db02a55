/*
 * Makes small media files with the ffmpeg program in a temporary directory, then puts lists of
 * them to LosslessJoinCheck::Check and compares what comes back: whether the list fits, which item
 * does not, and the exact words of the reason. The files are made once, before the first test, and
 * the table rows refer to them by bare name, so a change to one fixture can move the answer of
 * several rows. Refused lists go through LosslessJoinCopier too, whose EncoderError must carry the
 * same item and words. The last test leaves the check aside and hands packets read with FFmpeg
 * straight to AudioSeamDecodes.
 */
#include "audio_seam_trial.h"
#include "required_tool.h"
#include "encoder_error.h"
#include "ffmpeg_handles.h"
#include "lossless_join_check.h"
#include "lossless_join_copier.h"
#include "lossless_join_input.h"
#include "media_mutation.h"
#include "test_media.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Which lists can be joined losslessly, and the reason named for those that cannot, from the
// check and from the copier alike.
class LosslessJoinCheckTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others, and runs none of them if it fails or skips.
    void initTestCase();
    // Qt Test pairs a slot with the one of the same name plus _data, and runs the test once for
    // each row that one adds.
    void refusesWithTheFileAndTheReason_data();
    void refusesWithTheFileAndTheReason();
    void fits_data();
    void fits();
    void reportsProgressAndStops();
    void seamTrialTellsADecodingErrorFromAGoodStart();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Keeps order and repeats, so a position in names is also the position that a verdict's item
    // counts, from 0.
    QStringList paths(const QStringList &names) const;
    void make(const QString &name, const QStringList &arguments);

    // Removed with everything in it when the test object goes, so no fixture is left over for a
    // later run.
    QTemporaryDir dir_;
};

namespace {

// Input arguments for a generated sine tone, which has one channel. Tone(550, 44100, 1.2) gives
// sine=frequency=550:sample_rate=44100:duration=1.2. It has to stand before the codec options,
// because ffmpeg applies what comes before -i to that input and what follows the last input to the
// output file.
QStringList Tone(int frequency, int sampleRate, double seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3").arg(frequency).arg(sampleRate).arg(seconds)};
}

// Output arguments, to be added after Tone. The channel count is always given, as the tone is mono
// and would stay so: 2 makes the stereo files, 1 the mono one.
QStringList Wma(const QString &codec, const QString &bitRate, int channels)
{
    return {QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-c:a"), codec, QStringLiteral("-b:a"), bitRate};
}

// A second of test picture with, unless silent, a tone; WMV 8 and WMA at 64 kbps unless told.
QStringList Clip(const QString &size, int rate, const QString &videoCodec = QStringLiteral("wmv2"),
                 const QString &audioBitRate = QStringLiteral("64k"), bool withAudio = true)
{
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=%1:rate=%2:duration=1").arg(size).arg(rate)};
    // The tone is a second input, so its -i has to come before any output option; that is why the
    // audio codec is added here and the video codec only afterwards. Without audio the bit rate
    // argument is not used.
    if (withAudio)
        arguments << Tone(440, 44100, 1) << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a")
                  << audioBitRate;
    arguments << QStringLiteral("-c:v") << videoCodec << QStringLiteral("-b:v") << QStringLiteral("400k");
    return arguments;
}

} // namespace

QStringList LosslessJoinCheckTest::paths(const QStringList &names) const
{
    QStringList result;
    for (const QString &name : names)
        result << path(name);
    return result;
}

// The output path goes last, and its extension picks the container unless the arguments name one
// with -f. The same WMA arguments thus give an ASF file as .wma and a WAV file as .wav.
void LosslessJoinCheckTest::make(const QString &name, const QStringList &arguments)
{
    // A failure returns from this helper only: initTestCase goes on to the next file, but the
    // failure is recorded and Qt Test then runs no test.
    QVERIFY2(TestMedia::run(arguments + QStringList{path(name)}), qPrintable(name));
}

void LosslessJoinCheckTest::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "the ffmpeg program is needed for the fixtures");
    QVERIFY(dir_.isValid());
    const QString wmav2 = QStringLiteral("wmav2");
    // These three share codec, sample rate, channels and bit rate and differ only in pitch and
    // length, which must not matter to a join. a1.wma is the measure for most of the WMA rows.
    make(QStringLiteral("a1.wma"), Tone(440, 44100, 1.0) + Wma(wmav2, QStringLiteral("128k"), 2));
    make(QStringLiteral("a2.wma"), Tone(550, 44100, 1.2) + Wma(wmav2, QStringLiteral("128k"), 2));
    make(QStringLiteral("a3.wma"), Tone(660, 44100, 0.8) + Wma(wmav2, QStringLiteral("128k"), 2));
    make(QStringLiteral("t7.wma"), Tone(440, 44100, 1.0) + Wma(wmav2, QStringLiteral("96k"), 2));
    // Differs from a1.wma twice, with 22050 Hz for 44100 and 64k for 128k. Its row expects the
    // sample rate to be named, so this file also pins which difference is told first.
    make(QStringLiteral("low.wma"), Tone(440, 22050, 1.0) + Wma(wmav2, QStringLiteral("64k"), 2));
    make(QStringLiteral("mono.wma"), Tone(440, 44100, 1.0) + Wma(wmav2, QStringLiteral("128k"), 1));
    make(QStringLiteral("old.wma"), Tone(440, 44100, 1.0) + Wma(QStringLiteral("wmav1"), QStringLiteral("128k"), 2));
    // Mono, as no -ac is given, so it differs from a1.wma in channels as well as codec; the rows
    // expect the codec to be named. The space in its name has to come through into the reason
    // unchanged.
    make(QStringLiteral("04 vier.mp3"), Tone(440, 44100, 1.0) + QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
    // MP3 files: other bit rates (and LAME's VBR) join; another rate, channels or container not.
    const QStringList lame{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-ac"), QStringLiteral("2")};
    make(QStringLiteral("m128.mp3"), Tone(440, 44100, 1.0) + lame + QStringList{QStringLiteral("-b:a"), QStringLiteral("128k")});
    make(QStringLiteral("m192.mp3"), Tone(550, 44100, 1.3) + lame + QStringList{QStringLiteral("-b:a"), QStringLiteral("192k")});
    make(QStringLiteral("mvbr.mp3"), Tone(660, 44100, 0.7) + lame + QStringList{QStringLiteral("-q:a"), QStringLiteral("4")});
    make(QStringLiteral("m48.mp3"), Tone(440, 48000, 1.0) + lame);
    // Leaves out the -ac 2 that lame holds, so the tone stays mono.
    make(QStringLiteral("mmono.mp3"), Tone(440, 44100, 1.0) + QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
    // The same audio arguments as for the MP3 files, but the extension makes it Matroska: only the
    // container is wrong.
    make(QStringLiteral("mp3 in.mka"), Tone(440, 44100, 1.0) + lame);
    // Cut from a longer MP3 without re-encoding: its first frame's data begins in the frames before.
    make(QStringLiteral("long.mp3"), Tone(440, 44100, 6.0) + lame + QStringList{QStringLiteral("-b:a"), QStringLiteral("64k")});
    // With -ss before -i, reading starts about 3 seconds into the 6, and -c copy keeps the frames
    // as they were encoded. Encoding anew would give a first frame that needs nothing before it,
    // and the fixture would lose its point.
    make(QStringLiteral("cut.mp3"), QStringList{QStringLiteral("-ss"), QStringLiteral("3.0"), QStringLiteral("-i"),
                                                path(QStringLiteral("long.mp3")), QStringLiteral("-c"), QStringLiteral("copy")});
    // FLAC files: other block sizes join; another bit depth or container not.
    const QStringList flac{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("flac")};
    make(QStringLiteral("f1.flac"), Tone(440, 44100, 1.0) + flac);
    make(QStringLiteral("f2.flac"), Tone(550, 44100, 0.6) + flac + QStringList{QStringLiteral("-frame_size"), QStringLiteral("1152")});
    // The FLAC encoder takes samples deeper than 16 bits in the s32 format; the row for this file
    // expects it to be told as 24-bit.
    make(QStringLiteral("f24.flac"), Tone(440, 44100, 1.0) + flac + QStringList{QStringLiteral("-sample_fmt"), QStringLiteral("s32")});
    make(QStringLiteral("flac in.mka"), Tone(440, 44100, 1.0) + flac);
    // MP4 clips (H.264 and AAC, as phones and cameras write them) and AAC in MP4 audio.
    const auto mp4Clip = [](const QString &size, int rate, const QStringList &audio, const QString &profile = QStringLiteral("high")) {
        // The pixel format is forced because testsrc makes RGB pictures, which libx264 would
        // otherwise encode as 4:4:4, and neither the high nor the main profile allows that. The
        // audio options come last, so one picture can be paired with AAC or with MP3.
        return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=%1:rate=25:duration=1").arg(size)}
            + Tone(440, rate, 1) + QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-profile:v"), profile,
                                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-ac"), QStringLiteral("2")}
            + audio;
    };
    const QStringList aac{QStringLiteral("-c:a"), QStringLiteral("aac")};
    make(QStringLiteral("v1.mp4"), mp4Clip(QStringLiteral("320x240"), 44100, aac));
    make(QStringLiteral("v2.mp4"), mp4Clip(QStringLiteral("320x240"), 44100, aac));
    make(QStringLiteral("vbig.mp4"), mp4Clip(QStringLiteral("640x480"), 44100, aac));
    // Same size, frame rate and audio as v1.mp4; only the H.264 profile is another, so nothing but
    // the encoder settings can be the reason.
    make(QStringLiteral("vmain.mp4"), mp4Clip(QStringLiteral("320x240"), 44100, aac, QStringLiteral("main")));
    make(QStringLiteral("v48.mp4"), mp4Clip(QStringLiteral("320x240"), 48000, aac));
    make(QStringLiteral("vmp3.mp4"), mp4Clip(QStringLiteral("320x240"), 44100, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
    // Made with the very arguments of v1.mp4; the extension alone turns it into Matroska.
    make(QStringLiteral("vclip.mkv"), mp4Clip(QStringLiteral("320x240"), 44100, aac));
    make(QStringLiteral("vclip2.mkv"), mp4Clip(QStringLiteral("320x240"), 44100, aac));
    // Has no audio, while vclip.mkv has some. Its row still expects the video codec to be named,
    // not the missing audio.
    make(QStringLiteral("mpeg1.mkv"), QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                  QStringLiteral("testsrc=size=320x240:rate=25:duration=1"), QStringLiteral("-c:v"),
                                                  QStringLiteral("mpeg1video")});
    make(QStringLiteral("a1.m4a"), Tone(440, 44100, 1.0) + aac + QStringList{QStringLiteral("-ac"), QStringLiteral("2")});
    make(QStringLiteral("a2.m4a"), Tone(550, 44100, 0.8) + aac + QStringList{QStringLiteral("-ac"), QStringLiteral("2")});
    // No -ac here, unlike the two before it, so this one is mono.
    make(QStringLiteral("amono.m4a"), Tone(550, 44100, 0.8) + aac);
    make(QStringLiteral("plain.wav"), Tone(440, 44100, 1.0) + QStringList{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    // The right codec in the wrong container, where plain.wav has the wrong codec: the two rows
    // tell these reasons apart.
    make(QStringLiteral("wma in.wav"), Tone(440, 44100, 1.0) + Wma(wmav2, QStringLiteral("128k"), 2));

    // Made from a2.wma, which fits after a1.wma, so only the damage can be what refuses it.
    QVERIFY(MediaMutation::ZeroData(path(QStringLiteral("a2.wma")), path(QStringLiteral("zeroed.wma"))));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    // The check has to see what kind of file it is before it opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.wma"))).constData(), 0600), 0);

    make(QStringLiteral("c1.wmv"), Clip(QStringLiteral("320x240"), 25));
    make(QStringLiteral("c2.wmv"), Clip(QStringLiteral("320x240"), 25));
    make(QStringLiteral("big.wmv"), Clip(QStringLiteral("640x480"), 25));
    make(QStringLiteral("c30.wmv"), Clip(QStringLiteral("320x240"), 30));
    make(QStringLiteral("wmv7.wmv"), Clip(QStringLiteral("320x240"), 25, QStringLiteral("wmv1")));
    make(QStringLiteral("loud.wmv"), Clip(QStringLiteral("320x240"), 25, QStringLiteral("wmv2"), QStringLiteral("128k")));
    // The empty bit rate is never read, as the last argument turns the audio off.
    make(QStringLiteral("mute1.wmv"), Clip(QStringLiteral("320x240"), 25, QStringLiteral("wmv2"), {}, false));
    make(QStringLiteral("mute2.wmv"), Clip(QStringLiteral("320x240"), 25, QStringLiteral("wmv2"), {}, false));
    // The first -f belongs to the generated input, the second to the output file. There is no
    // audio here either, and the row still expects the codec and container to be named.
    make(QStringLiteral("clip.mpg"), QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                 QStringLiteral("testsrc=size=320x240:rate=25:duration=1"),
                                                 QStringLiteral("-c:v"), QStringLiteral("mpeg1video"), QStringLiteral("-f"),
                                                 QStringLiteral("mpeg")});
}

// item counts from 0 and names the file at fault; reason is the whole text, beginning with the
// file's name without its directory.
void LosslessJoinCheckTest::refusesWithTheFileAndTheReason_data()
{
    // Each row below must give its values in the order of these columns and with these very types,
    // since QFETCH looks them up by name and type.
    QTest::addColumn<bool>("video");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("reason");

    const auto list = [](std::initializer_list<const char *> names) {
        QStringList result;
        for (const char *name : names)
            result << QString::fromUtf8(name);
        return result;
    };
    // Items 0 and 1 both have 128 kbps, so the 96 kbps of item 2 is the difference. The next row
    // holds the same files with t7.wma in front, and there item 0 is named because the two after
    // it agree with each other.
    QTest::newRow("another bit rate") << false << list({"a1.wma", "a2.wma", "t7.wma"}) << 2
                                      << "t7.wma: 96 kbps, the first item has 128 kbps";
    // The first item is the odd one out: it is named, not the good one after it.
    QTest::newRow("the first item is the odd one") << false << list({"t7.wma", "a1.wma", "a2.wma"}) << 0
                                                   << "t7.wma: 96 kbps, the items after it have 128 kbps";
    // FFmpeg reads no packet of it; copied, it would vanish from the output.
    QTest::newRow("a damaged item") << false << list({"a1.wma", "zeroed.wma"}) << 1
                                    << "zeroed.wma: the file is damaged (its first data packet cannot be read)";
    // Refused by its kind, before any question of format arises. The copier must come to the same
    // answer without waiting on the pipe.
    QTest::newRow("a named pipe") << false << list({"a1.wma", "pipe.wma"}) << 1 << "pipe.wma: is a named pipe, not a file";
    QTest::newRow("an MP3 item") << false << list({"a1.wma", "04 vier.mp3", "a2.wma"}) << 1
                                 << "04 vier.mp3: MP3 audio, the first item has WMA v2 audio";
    // The pair turned round: MP3 is a format that can be joined, so when it comes first it is the
    // WMA file that does not fit.
    QTest::newRow("an MP3 first") << false << list({"04 vier.mp3", "a1.wma"}) << 1 << "a1.wma: WMA v2 audio, the first item has MP3 audio";
    // PCM is not taken at all, so the reason lists what is, instead of comparing with the first
    // item.
    QTest::newRow("a WAV item") << false << list({"a1.wma", "plain.wav"}) << 1 << "plain.wav: PCM audio, not WMA, MP3, FLAC or AAC in MP4";
    QTest::newRow("WMA in a WAV file") << false << list({"a1.wma", "wma in.wav"}) << 1
                                       << "wma in.wav: WMA v2 audio in a WAV file, not in an ASF file";
    // In a list of two, neither file has others that agree with it. The first is then the measure,
    // and the second is the one named, as in all the two-item rows here.
    QTest::newRow("another sample rate") << false << list({"a1.wma", "low.wma"}) << 1
                                         << "low.wma: 22050 Hz, the first item has 44100 Hz";
    QTest::newRow("mono after stereo") << false << list({"a1.wma", "mono.wma"}) << 1
                                       << "mono.wma: mono, the first item has stereo";
    QTest::newRow("another codec version") << false << list({"a1.wma", "old.wma"}) << 1
                                           << "old.wma: WMA v1 audio, the first item has WMA v2 audio";
    // The words in brackets are the system's text for ENOENT, the same error whose number the
    // copier must report for this row.
    QTest::newRow("a missing file") << false << list({"a1.wma", "gone.wma"}) << 1
                                    << "gone.wma: cannot be read (No such file or directory)";
    QTest::newRow("another picture size") << true << list({"c1.wmv", "big.wmv"}) << 1
                                          << "big.wmv: 640x480, the first item has 320x240";
    QTest::newRow("another frame rate") << true << list({"c1.wmv", "c30.wmv"}) << 1
                                        << "c30.wmv: 30 fps, the first item has 25 fps";
    QTest::newRow("another video codec") << true << list({"c1.wmv", "wmv7.wmv"}) << 1
                                         << "wmv7.wmv: WMV 7 video, the first item has WMV 8 video";
    QTest::newRow("another audio bit rate in a clip") << true << list({"c1.wmv", "c2.wmv", "loud.wmv"}) << 2
                                                      << "loud.wmv: 128 kbps, the first item has 64 kbps";
    // This row and the next hold the same kind of pair in both orders, as the wording depends on
    // which side lacks the audio.
    QTest::newRow("a clip without audio") << true << list({"c1.wmv", "mute1.wmv"}) << 1
                                          << "mute1.wmv: no audio, the first item has audio";
    QTest::newRow("a clip with audio") << true << list({"mute1.wmv", "c1.wmv"}) << 1
                                       << "c1.wmv: audio, the first item has none";
    QTest::newRow("an MPEG item") << true << list({"c1.wmv", "clip.mpg"}) << 1 << "clip.mpg: MPEG-1 video in MPEG, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska";
    // A file without a picture is refused for itself, not by comparison, so the reason does not
    // speak of the first item.
    QTest::newRow("an audio file in a WMV list") << true << list({"c1.wmv", "a1.wma"}) << 1 << "a1.wma: no video";
    QTest::newRow("MP3 at another rate") << false << list({"m128.mp3", "m192.mp3", "m48.mp3"}) << 2
                                         << "m48.mp3: 48000 Hz, the first item has 44100 Hz";
    QTest::newRow("MP3 in mono") << false << list({"m128.mp3", "mmono.mp3"}) << 1 << "mmono.mp3: mono, the first item has stereo";
    QTest::newRow("MP3 in another container") << false << list({"m128.mp3", "mp3 in.mka"}) << 1
                                              << "mp3 in.mka: MP3 audio in a MATROSKA file, not in an MP3 file";
    // f2.flac, with its block size of 1152, must pass as item 1 for the answer to be item 2; a
    // check too strict on block sizes would name 1.
    QTest::newRow("FLAC at another bit depth") << false << list({"f1.flac", "f2.flac", "f24.flac"}) << 2
                                               << "f24.flac: 24-bit, the first item has 16-bit";
    QTest::newRow("FLAC in another container") << false << list({"f1.flac", "flac in.mka"}) << 1
                                               << "flac in.mka: FLAC audio in a MATROSKA file, not in a FLAC file";
    QTest::newRow("MP3 after FLAC") << false << list({"f1.flac", "m128.mp3"}) << 1 << "m128.mp3: MP3 audio, the first item has FLAC audio";
    QTest::newRow("an MP4 clip of another size") << true << list({"v1.mp4", "v2.mp4", "vbig.mp4"}) << 2
                                                 << "vbig.mp4: 640x480, the first item has 320x240";
    QTest::newRow("an MP4 clip of another H.264 profile") << true << list({"v1.mp4", "vmain.mp4"}) << 1
                                                          << "vmain.mp4: other video encoder settings than the first item";
    QTest::newRow("an MP4 clip of another sample rate") << true << list({"v1.mp4", "v48.mp4"}) << 1
                                                        << "v48.mp4: 48000 Hz, the first item has 44100 Hz";
    // MP3 sound is taken in an MP3 file but not in an MP4 clip: which codecs are taken depends on
    // the container and on the kind of list.
    QTest::newRow("an MP4 clip with MP3 sound") << true << list({"v1.mp4", "vmp3.mp4"}) << 1
                                                << "vmp3.mp4: MP3 audio in an MP4 clip, not AAC";
    // Each of the two can be joined with its own kind, as the fitting rows show; only the mixture
    // is refused.
    QTest::newRow("a Matroska clip after an MP4 one") << true << list({"v1.mp4", "vclip.mkv"}) << 1
                                                      << "vclip.mkv: Matroska container, the first item has MP4 container";
    QTest::newRow("MPEG-1 in Matroska") << true << list({"vclip.mkv", "mpeg1.mkv"}) << 1
                                        << "mpeg1.mkv: MPEG-1 video in Matroska, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska";
    QTest::newRow("a WMV clip after an MP4 one") << true << list({"v1.mp4", "c1.wmv"}) << 1
                                                 << "c1.wmv: ASF container, the first item has MP4 container";
    QTest::newRow("M4A in mono") << false << list({"a1.m4a", "amono.m4a"}) << 1 << "amono.m4a: mono, the first item has stereo";
    // An MP3 frame may take bits that are stored in the frames before it. After m128.mp3 those
    // would be the bits of another recording, so the cut file cannot come second, though it may
    // come first.
    QTest::newRow("MP3 cut from a longer one") << false << list({"m128.mp3", "cut.mp3"}) << 1
                                               << "cut.mp3: its first frame takes bits from before the file's start (it was cut from a longer file)";
}

// Puts one list to the check and then to the copier. Whole texts are compared, so a change of
// wording in the check has to be made in the table too.
void LosslessJoinCheckTest::refusesWithTheFileAndTheReason()
{
    QFETCH(bool, video);
    QFETCH(QStringList, files);
    QFETCH(int, item);
    QFETCH(QString, reason);

    const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(video, paths(files));
    QVERIFY(!verdict.fits);
    QVERIFY(!verdict.stopped);
    QCOMPARE(verdict.item, item);
    QCOMPARE(verdict.reason, reason);

    // The copier's own check refuses the same list with the same words.
    LosslessJoinJob job;
    job.video = video;
    job.outputPath = path(QStringLiteral("refused.out"));
    // Items are added in list order, so the item in the copier's error counts the same way as the
    // one in the verdict.
    for (const QString &file : paths(files)) {
        JoinItem joinItem;
        joinItem.path = file;
        job.items.push_back(joinItem);
    }
    // The copier has to throw. If checkInputs returns, QFAIL ends the test; an exception of
    // another type is not caught here and fails it as well.
    try {
        LosslessJoinCopier copier(job);
        copier.checkInputs(std::atomic<bool>{false});
        QFAIL("the copier took a list that does not fit");
    } catch (const EncoderError &error) {
        // The copy refuses with the check's own words; a missing file keeps the reader's error.
        QCOMPARE(error.number(), QFileInfo::exists(paths(files).at(item)) ? int(ErrorNotLossless) : AVERROR(ENOENT));
        QCOMPARE(error.description(), reason);
        QCOMPARE(error.item(), item);
    }
}

// container holds FFmpeg's short name for the output format, which is not always the file
// extension: an M4A file is written by the one called ipod.
void LosslessJoinCheckTest::fits_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("container");

    const QString asf = QStringLiteral("asf");
    const QString mp3 = QStringLiteral("mp3");
    QTest::newRow("three WMA files") << false << QStringList{"a1.wma", "a2.wma", "a3.wma"} << asf;
    // With a single item there is nothing to compare, and the list fits.
    QTest::newRow("one WMA file") << false << QStringList{"a2.wma"} << asf;
    // The same path twice is a list like any other; repeats are neither refused nor dropped.
    QTest::newRow("a file twice") << false << QStringList{"a1.wma", "a1.wma"} << asf;
    QTest::newRow("two clips") << true << QStringList{"c1.wmv", "c2.wmv"} << asf;
    // Missing audio is no obstacle in itself, as long as the clips agree on it.
    QTest::newRow("two clips without audio") << true << QStringList{"mute1.wmv", "mute2.wmv"} << asf;
    // 128 kbps, variable and 192 kbps together: the bit rate that parts WMA files does not part
    // MP3 files.
    QTest::newRow("MP3 files of other bit rates") << false << QStringList{"m128.mp3", "mvbr.mp3", "m192.mp3"} << mp3;
    QTest::newRow("MP4 clips") << true << QStringList{"v1.mp4", "v2.mp4", "v1.mp4"} << QStringLiteral("mp4");
    QTest::newRow("Matroska clips") << true << QStringList{"vclip.mkv", "vclip2.mkv"} << QStringLiteral("matroska");
    QTest::newRow("AAC in MP4") << false << QStringList{"a1.m4a", "a2.m4a"} << QStringLiteral("ipod");
    QTest::newRow("FLAC files of other block sizes") << false << QStringList{"f1.flac", "f2.flac", "f1.flac"} << QStringLiteral("flac");
    // A cut file may come first: nothing is before it.
    QTest::newRow("an MP3 cut from a longer one first") << false << QStringList{"cut.mp3", "m128.mp3"} << mp3;
}

// A list that fits names no item, so item is -1, and gives no reason.
void LosslessJoinCheckTest::fits()
{
    QFETCH(bool, video);
    QFETCH(QStringList, files);
    QFETCH(QString, container);

    const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(video, paths(files));
    QVERIFY2(verdict.fits, qPrintable(verdict.reason));
    QCOMPARE(verdict.item, -1);
    QVERIFY(verdict.reason.isEmpty());
    QCOMPARE(verdict.container, container);
    // The container can also be asked for from the first file alone, without checking the list,
    // and the two answers must agree.
    QCOMPARE(LosslessJoinCheck::OutputContainerOf(path(files.first()), video), container);
}

void LosslessJoinCheckTest::reportsProgressAndStops()
{
    const QStringList files = paths({QStringLiteral("a1.wma"), QStringLiteral("a2.wma"), QStringLiteral("a3.wma")});
    QList<QPair<int, int>> calls;
    // The stop flag may be null for a check that nobody stops. The callback runs before Check
    // returns, as calls is read right after it.
    QVERIFY(LosslessJoinCheck::Check(false, files, nullptr, [&](int checked, int total) { calls.append({checked, total}); }).fits);
    // Progress counts files done, from 1 up to the total; there is no call with 0 at the start.
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // A stop during the check ends it at the next file, with no verdict on the list.
    std::atomic<bool> stop{false};
    calls.clear();
    // The flag is set from inside the first progress call, so the stop falls at a known place: (1,
    // 3) is reported, and the second and third files never are.
    const LosslessJoinVerdict stopped = LosslessJoinCheck::Check(false, files, &stop, [&](int checked, int total) {
        calls.append({checked, total});
        stop = true;
    });
    // A stopped check also says that the list does not fit, so a caller has to look at stopped
    // before it takes fits as an answer. Item stays -1, as no file is to blame.
    QVERIFY(stopped.stopped);
    QVERIFY(!stopped.fits);
    QCOMPARE(stopped.item, -1);
    QCOMPARE(calls.size(), 1);

    // An empty list does not count as fitting for want of a misfit; it is refused, with a reason
    // to show.
    const LosslessJoinVerdict empty = LosslessJoinCheck::Check(false, {});
    QVERIFY(!empty.fits);
    QVERIFY(!empty.reason.isEmpty());
}

void LosslessJoinCheckTest::seamTrialTellsADecodingErrorFromAGoodStart()
{
    // The trial's verdict comes from the decoder's own answer: a start it refuses (a packet cut
    // short) fails, a real start passes, and trouble in the packets before the join does not count.
    AVFormatContext *raw = nullptr;
    // On failure FFmpeg frees the context and leaves raw null, so nothing has to be released when
    // this comparison ends the test. On success the handle below takes it over.
    QCOMPARE(avformat_open_input(&raw, QFile::encodeName(path(QStringLiteral("a1.wma"))).constData(), nullptr, nullptr), 0);
    InputFormatPtr context(raw);
    std::vector<PacketPtr> packets;
    // Each round makes a packet of its own, because all of them are needed together later. The
    // loop ends at the first negative result, which is how the end of the file is told as well.
    for (;;) {
        PacketPtr packet = MakePacket();
        if (av_read_frame(context.get(), packet.get()) < 0)
            break;
        packets.push_back(std::move(packet));
    }
    // The first two and the last two packets are used below; with more than four, the start and
    // the end share none.
    QVERIFY(packets.size() > 4);
    // Points into the context, which has to stay open until the last trial is done.
    const AVCodecParameters *parameters = context->streams[0]->codecpar;
    PacketPtr cut(av_packet_clone(packets[1].get()));
    av_shrink_packet(cut.get(), cut->size / 2);

    // Borrowed pointers in playing order; the packets vector keeps the packets alive. One file
    // plays both parts here: its own end stands before the join and its own start after it.
    const std::vector<const AVPacket *> end{packets[packets.size() - 2].get(), packets.back().get()};
    QVERIFY(AudioSeamDecodes(parameters, end, {packets[0].get(), packets[1].get()}));
    // The same end as before, so only the shortened packet after the join can change the answer to
    // no.
    QVERIFY(!AudioSeamDecodes(parameters, end, {cut.get()}));
    // Now the shortened packet stands before the join. The answer is about the start of the next
    // item, so it must still be yes.
    QVERIFY(AudioSeamDecodes(parameters, {cut.get(), packets.back().get()}, {packets[0].get()}));
}

// Sets up an application object without a GUI, so the test needs no display. The moc file is
// included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(LosslessJoinCheckTest)
#include "tst_lossless_join_check.moc"
