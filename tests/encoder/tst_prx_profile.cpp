/*
 * Tests reading and writing of .prx profiles, the built-in profiles, and the promise that each
 * format offered for writing can be encoded. Settings are built by small helpers, sent through the
 * writer and reader or through an OutputWriter, and compared field by field. Bad input is made by
 * changing one attribute of a sample Windows profile, and the refusal must carry the expected
 * error number and name the culprit. Most tests work in one temporary directory, where rows that
 * reuse a file name must first clear away what an earlier row left.
 */
#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "full_disk.h"
#include "join_plan.h"
#include "output_file.h"
#include "output_writer.h"
#include "prx_file_reader.h"
#include "prx_file_writer.h"
#include "built_in_profiles.h"
#include "output_profile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Qt Test carries table values through the meta-type system, so this is needed for ProfileSettings
// to be a data column and to be fetched again.
Q_DECLARE_METATYPE(ProfileSettings)

namespace {

ProfileSettings AudioSettings(const QString &codec, int bitRate, int sampleRate, int channels)
{
    ProfileSettings s;
    s.audioCodec = codec;
    s.audioBitRate = bitRate;
    s.sampleRate = sampleRate;
    s.channels = channels;
    return s;
}

// The audio half is fixed at wmav2, 64000 bit/s, 44100 Hz stereo, so a test that expects other
// audio must overwrite it afterwards. The frame rate is a fraction, which lets NTSC be given
// exactly as 30000/1001.
ProfileSettings VideoSettings(const QString &codec, int bitRate, int width, int height, int rateNum, int rateDen)
{
    ProfileSettings s = AudioSettings(QStringLiteral("wmav2"), 64000, 44100, 2);
    s.hasVideo = true;
    s.videoCodec = codec;
    s.videoBitRate = bitRate;
    s.width = width;
    s.height = height;
    s.frameRateNumerator = rateNum;
    s.frameRateDenominator = rateDen;
    return s;
}

// Video fields count only when there is video, so leftovers in an audio profile do not make two
// profiles differ. Testing a.hasVideo alone is enough, because the two flags were found equal just
// before. Fields not listed here, such as extension and audioQuality, are not compared.
bool Same(const ProfileSettings &a, const ProfileSettings &b)
{
    return a.audioCodec == b.audioCodec && a.audioBitRate == b.audioBitRate && a.sampleRate == b.sampleRate
        && a.channels == b.channels && a.hasVideo == b.hasVideo
        && (!a.hasVideo
            || (a.videoCodec == b.videoCodec && a.videoBitRate == b.videoBitRate && a.width == b.width
                && a.height == b.height && a.frameRateNumerator == b.frameRateNumerator
                && a.frameRateDenominator == b.frameRateDenominator));
}

// A profile as the Windows tools wrote them: UTF-16 with a byte-order mark, mixed-case names.
const char kWindowsProfile[] = R"(<profile version="589824" storageformat="1" name="My Radio Show" description="">
  <streamconfig majortype="{73647561-0000-0010-8000-00AA00389B71}" streamnumber="1" streamname="Audio Stream"
                inputname="Audio409" bitrate="96024" bufferwindow="-1" reliabletransport="0" decodercomplexity="" rfc1766langid="en-us">
    <wmmediatype subtype="{00000161-0000-0010-8000-00AA00389B71}" bfixedsizesamples="1" btemporalcompression="0" lsamplesize="4459">
      <waveformatex wFormatTag="353" nChannels="2" nSamplesPerSec="44100" nAvgBytesPerSec="12000" nBlockAlign="4459"
                    wBitsPerSample="16" codecdata="008800000F0000000000"/>
    </wmmediatype>
  </streamconfig>
  <streamconfig majortype="{73646976-0000-0010-8000-00AA00389B71}" streamnumber="2" streamname="Video Stream"
                inputname="Video409" bitrate="350000" bufferwindow="5000" reliabletransport="0" decodercomplexity="AU" rfc1766langid="en-us">
    <videomediaprops maxkeyframespacing="80000000" quality="75"/>
    <wmmediatype subtype="{32564D57-0000-0010-8000-00AA00389B71}" bfixedsizesamples="0" btemporalcompression="1" lsamplesize="0">
      <videoinfoheader dwbitrate="350000" dwbiterrorrate="0" avgtimeperframe="333667">
        <rcsource left="0" top="0" right="320" bottom="240"/>
        <rctarget left="0" top="0" right="320" bottom="240"/>
        <bitmapinfoheader biwidth="320" biheight="240" biplanes="1" bibitcount="24" bicompression="WMV2"
                          bisizeimage="0" bixpelspermeter="0" biypelspermeter="0" biclrused="0" biclrimportant="0"/>
      </videoinfoheader>
    </wmmediatype>
  </streamconfig>
</profile>
)";

// Takes the text by value, so the caller's sample stays whole for the next row. Each occurrence is
// replaced, and a search text that does not occur gives the sample back unchanged. The attribute
// strings passed in must therefore match the sample's spelling and case exactly.
QByteArray ReplaceIn(QByteArray text, const char *from, const char *to)
{
    return text.replace(from, to);
}

} // namespace

class TestPrxProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenFilesReadBack_data();
    void writtenFilesReadBack();
    void readsAWindowsProfile();
    void frameTimeIsKept_data();
    void frameTimeIsKept();
    void writerRefusesNamedPipe();
    void writerOnAFullDiskKeepsTheOldProfile();
    void refusesBadProfiles_data();
    void refusesBadProfiles();
    void writerRefusesWhatCannotBeWritten();
    void builtInProfilesSayWhatTheyUse();
    void everyWritableChoiceEncodes_data();
    void everyWritableChoiceEncodes();

private:
    QTemporaryDir dir_;
};

void TestPrxProfile::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other test functions, so they can
    // rely on the directory.
    QVERIFY(dir_.isValid());
}

void TestPrxProfile::writtenFilesReadBack_data()
{
    QTest::addColumn<ProfileSettings>("settings");
    QTest::addColumn<QString>("name");
    // The names are test data too: angle brackets, an ampersand and quotes must be escaped in XML,
    // the umlaut needs a proper encoding, and the outer spaces of the last row must not be
    // trimmed.
    QTest::newRow("audio") << AudioSettings(QStringLiteral("wmav2"), 128000, 44100, 2) << QStringLiteral("Music <128>");
    QTest::newRow("mono wma 7") << AudioSettings(QStringLiteral("wmav1"), 24000, 8000, 1) << QStringLiteral("Speech");
    QTest::newRow("video ntsc") << VideoSettings(QStringLiteral("wmv2"), 1000000, 640, 480, 30000, 1001)
                                << QStringLiteral("Äpfel & \"Birnen\"");
    QTest::newRow("video 7.5 fps") << VideoSettings(QStringLiteral("wmv1"), 48000, 176, 144, 15, 2) << QStringLiteral("Tiny");
    QTest::newRow("video 25 fps") << VideoSettings(QStringLiteral("wmv2"), 20000000, 1920, 1080, 25, 1)
                                  << QStringLiteral("Big");
    // A bit rate that is not a multiple of 8 once lost its last bits (frame times: below).
    QTest::newRow("bit rate 128007") << AudioSettings(QStringLiteral("wmav2"), 128007, 44100, 2) << QStringLiteral(" Padded ");
}

void TestPrxProfile::writtenFilesReadBack()
{
    QFETCH(ProfileSettings, settings);
    QFETCH(QString, name);
    // The row's tag becomes the file name, so each row has a file of its own. Tags must therefore
    // stay valid as file names, without a slash.
    const QString path = dir_.filePath(QStringLiteral("%1.prx").arg(QTest::currentDataTag()));
    WritePrxFile(settings, name, path);
    const OutputProfile profile = OutputProfile::FromFile(path);
    QCOMPARE(profile.name(), name);
    QVERIFY(Same(profile.settings(), settings));
}

void TestPrxProfile::frameTimeIsKept_data()
{
    QTest::addColumn<QByteArray>("frameTime");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    // Frame times count units of 100 ns, rounded to whole ones: 10000000 * 1001 / 30000 is
    // 333666.67, hence 333667, and 10000000 / 30 gives 333333. The reader has to find the exact
    // fraction behind the rounded value.
    QTest::newRow("NTSC") << QByteArray("333667") << 30000 << 1001;
    QTest::newRow("30 fps") << QByteArray("333333") << 30 << 1;
    QTest::newRow("7.5 fps") << QByteArray("1333333") << 15 << 2;
    // A numerator of 0 means that the row expects no particular rate; only the frame time written
    // back is checked. 333634 lies close to the NTSC value and must not be rounded to it.
    QTest::newRow("no usual rate") << QByteArray("333634") << 0 << 0;
    // The largest signed 32-bit number is a prime, so the fraction 10000000/2147483647 cannot be
    // reduced to smaller terms.
    QTest::newRow("prime frame time") << QByteArray("2147483647") << 0 << 0;
}

// What a file says is what is saved again.
void TestPrxProfile::frameTimeIsKept()
{
    QFETCH(QByteArray, frameTime);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    const PrxProfile read = ParsePrxText(
        ReplaceIn(QByteArray(kWindowsProfile), "avgtimeperframe=\"333667\"", "avgtimeperframe=\"" + frameTime + "\""),
        QStringLiteral("kept.prx"));
    if (numerator) {
        QCOMPARE(read.settings.frameRateNumerator, numerator);
        QCOMPARE(read.settings.frameRateDenominator, denominator);
    }
    // The quotes are part of the search text, so a longer number that merely starts or ends with
    // the same digits does not match.
    QVERIFY(FormatPrxText(read.settings, read.name).contains("avgtimeperframe=\"" + frameTime + "\""));
}

void TestPrxProfile::writerRefusesNamedPipe()
{
    const QString pipe = dir_.filePath(QStringLiteral("pipe.prx"));
    // A plain open of a pipe for writing waits until someone reads from it, so a writer that
    // failed to look first could hang here instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir_.filePath(QStringLiteral("link.prx"));
    // The second path reaches the same pipe through a symbolic link, so looking at the link alone
    // does not suffice.
    QVERIFY(QFile::link(pipe, link));
    for (const QString &path : {pipe, link}) {
        try {
            WritePrxFile(AudioSettings(QStringLiteral("wmav2"), 128000, 44100, 2), QStringLiteral("x"), path);
            QFAIL("written onto a named pipe");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), int(ErrorProfileNotWritten));
            QVERIFY2(error.description().contains(QStringLiteral("named pipe")), qPrintable(error.description()));
        }
    }
    // Refusing must also leave things as they were: the pipe still exists and has not become a
    // regular file, and the link has not been replaced by a new file of its name.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    QVERIFY(QFileInfo(link).isSymLink());
}

// A full disk used to leave an empty profile in place of the old one.
void TestPrxProfile::writerOnAFullDiskKeepsTheOldProfile()
{
    FullDisk disk(0);
    const QString path = disk.path(QStringLiteral("mine.prx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old profile");
    old.close();
    // The disk is filled only after the old profile has been written and closed, since that needs
    // room itself.
    QVERIFY(disk.fill());
    try {
        WritePrxFile(AudioSettings(QStringLiteral("wmav2"), 128000, 44100, 2), QStringLiteral("x"), path);
        QFAIL("a profile was written onto a full disk");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), int(ErrorProfileNotWritten));
        QVERIFY2(error.description().contains(path), qPrintable(error.description()));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old profile"));
}

void TestPrxProfile::readsAWindowsProfile()
{
    const QString path = dir_.filePath(QStringLiteral("windows.prx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // WriteBom puts the byte-order mark in front of the text, so the file starts as the Windows
    // tools' files do.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    file.write(toUtf16(QString::fromUtf8(kWindowsProfile)));
    file.close();

    const OutputProfile profile = OutputProfile::FromFile(path);
    QCOMPARE(profile.name(), QStringLiteral("My Radio Show"));
    QVERIFY(Same(profile.settings(), [] {
        ProfileSettings s = VideoSettings(QStringLiteral("wmv2"), 350000, 320, 240, 30000, 1001);
        // The expected audio rate comes from nAvgBytesPerSec, 12000 * 8 = 96000, and not from the
        // stream's own bitrate attribute, which says 96024. The frame time 333667 has to come back
        // as 30000/1001.
        s.audioBitRate = 96000;
        return s;
    }()));
}

void TestPrxProfile::refusesBadProfiles_data()
{
    // Rows made from this sample change one attribute or cut the text, so the refusal can be put
    // down to that change. The last column is a text that the error description must contain.
    const QByteArray good(kWindowsProfile);
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("named");
    // Empty content stands for no file at all; the test then creates none.
    QTest::newRow("missing file") << QByteArray() << int(ErrorProfileUnreadable) << "bad.prx";
    // The length is given because the bytes begin with a zero: taken as a C string they would be
    // empty, and the row would turn into the missing file. Three control bytes, nine characters of
    // text and two more bytes make 14.
    QTest::newRow("not xml") << QByteArray("\x00\x01\x02 garbage \xff\xfe", 14) << int(ErrorProfileMalformed) << "bad.prx";
    QTest::newRow("cut short") << good.left(good.size() / 2) << int(ErrorProfileMalformed) << "line";
    QTest::newRow("another document") << QByteArray("<html><body>hello</body></html>") << int(ErrorProfileMalformed)
                                      << "html";
    // This is well-formed XML with the right root element, so it fails as bad settings and not as
    // a malformed file.
    QTest::newRow("no audio stream") << QByteArray("<profile name=\"x\"></profile>") << int(ErrorBadProfileSettings)
                                     << "no audio";
    QTest::newRow("sample rate missing") << ReplaceIn(good, "nSamplesPerSec=\"44100\"", "") << int(ErrorProfileMalformed)
                                         << "nsamplespersec";
    QTest::newRow("sample rate not a number") << ReplaceIn(good, "nSamplesPerSec=\"44100\"", "nSamplesPerSec=\"lots\"")
                                              << int(ErrorProfileMalformed) << "nsamplespersec";
    // Only the format tag changes and the subtype GUID keeps its old value, so the reader must go
    // by the tag.
    QTest::newRow("WMA Pro") << ReplaceIn(good, "wFormatTag=\"353\"", "wFormatTag=\"354\"") << int(ErrorUnsupportedCodec)
                             << "Windows Media Audio 9 Professional";
    // The tag is written in hexadecimal here, 0x0163 being 355, so the reader must understand both
    // notations to name the codec.
    QTest::newRow("WMA Lossless") << ReplaceIn(good, "wFormatTag=\"353\"", "wFormatTag=\"0x0163\"")
                                  << int(ErrorUnsupportedCodec) << "Windows Media Audio 9 Lossless";
    QTest::newRow("WMV 9") << ReplaceIn(good, "bicompression=\"WMV2\"", "bicompression=\"WMV3\"") << int(ErrorUnsupportedCodec)
                           << "Windows Media Video 9";
    QTest::newRow("unknown video codec") << ReplaceIn(good, "bicompression=\"WMV2\"", "bicompression=\"H264\"")
                                         << int(ErrorUnsupportedCodec) << "H264";
    // 96000 reads well as a number and is refused only when the settings are checked, hence a
    // different error number than for a value that cannot be read.
    QTest::newRow("sample rate beyond reach") << ReplaceIn(good, "nSamplesPerSec=\"44100\"", "nSamplesPerSec=\"96000\"")
                                              << int(ErrorBadProfileSettings) << "96000";
    // The source and target rectangles still say 320; the message must show 321x240, so the size
    // is taken from the bitmap header.
    QTest::newRow("odd picture size") << ReplaceIn(good, "biwidth=\"320\"", "biwidth=\"321\"") << int(ErrorBadProfileSettings)
                                      << "321x240";
    // A frame time of 0 is the first item's rate (the profile editor's "Same as the first item").
    QTest::newRow("negative frame time") << ReplaceIn(good, "avgtimeperframe=\"333667\"", "avgtimeperframe=\"-5\"")
                                         << int(ErrorProfileMalformed) << "AvgTimePerFrame";
    // Numbers out of range are refused by name before any arithmetic or narrowing.
    QTest::newRow("byte rate overflowing") << ReplaceIn(good, "nAvgBytesPerSec=\"12000\"", "nAvgBytesPerSec=\"0x1000000000000000\"")
                                           << int(ErrorProfileMalformed) << "nAvgBytesPerSec";
    // 4295011396 is 4294967296 + 44100: cut to 32 bits it would turn into the valid rate 44100 and
    // be accepted unnoticed.
    QTest::newRow("sample rate beyond 32 bits") << ReplaceIn(good, "nSamplesPerSec=\"44100\"", "nSamplesPerSec=\"4295011396\"")
                                                << int(ErrorProfileMalformed) << "nSamplesPerSec";
    // This value has no positive counterpart in 64 bits, so negating it to get a height would
    // overflow. The range has to be checked first.
    QTest::newRow("smallest 64-bit height") << ReplaceIn(good, "biheight=\"240\"", "biheight=\"-9223372036854775808\"")
                                            << int(ErrorProfileMalformed) << "biHeight";
    QTest::newRow("negative channels") << ReplaceIn(good, "nChannels=\"2\"", "nChannels=\"-2\"")
                                       << int(ErrorProfileMalformed) << "nChannels";
    // 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits, which is a
    // permitted frame time with another meaning.
    QTest::newRow("frame time beyond 32 bits") << ReplaceIn(good, "avgtimeperframe=\"333667\"", "avgtimeperframe=\"4294967296\"")
                                               << int(ErrorProfileMalformed) << "AvgTimePerFrame";
}

void TestPrxProfile::refusesBadProfiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, named);
    const QString path = dir_.filePath(QStringLiteral("bad.prx"));
    // The rows share one file name, so the file of the row before must go; otherwise the row for
    // the missing file could find one.
    QFile::remove(path);
    if (!content.isEmpty()) {
        // The file lives in this block so that it is flushed and closed before the profile is
        // read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        OutputProfile::FromFile(path);
        QFAIL("the profile was accepted");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), number);
        // Case is ignored because some rows give the attribute in lower case and others in the
        // spelling of the Windows structures.
        QVERIFY2(error.description().contains(named, Qt::CaseInsensitive), qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("bad.prx")), qPrintable(error.description()));
    }
}

void TestPrxProfile::writerRefusesWhatCannotBeWritten()
{
    const QString path = dir_.filePath(QStringLiteral("refused.prx"));
    QVERIFY_THROWS_EXCEPTION(EncoderError, WritePrxFile(AudioSettings(QStringLiteral("wmapro"), 128000, 44100, 2),
                                                        QStringLiteral("x"), path));
    // The codec must be refused before the output is created, so no empty or partial file may
    // remain.
    QVERIFY(!QFileInfo::exists(path));
    try {
        WritePrxFile(AudioSettings(QStringLiteral("wmav2"), 128000, 44100, 2), QStringLiteral("x"),
                     dir_.filePath(QStringLiteral("no/such/folder/x.prx")));
        QFAIL("written into a missing folder");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), int(ErrorProfileNotWritten));
    }
}

// The numbers in a built-in profile's name are the numbers it uses; every one can be written.
void TestPrxProfile::builtInProfilesSayWhatTheyUse()
{
    QStringList names;
    int audioProfiles = 0;
    int videoProfiles = 0;
    for (const OutputProfile &profile : BuiltInProfiles::All()) {
        const ProfileSettings &s = profile.settings();
        const QString name = profile.name();
        names << name;
        if (s.asf()) {
            // What a .prx file could hold: the ASF encoders' ranges.
            CheckProfileSettings(s);
            const bool video = name.contains(QStringLiteral("Windows Media Video"));
            QVERIFY2(video || name.contains(QStringLiteral("Windows Media Audio")), qPrintable(name));
            QCOMPARE(s.hasVideo, video);
            QVERIFY(s.extension.isEmpty());
        } else {
            // Today's formats name theirs, and write it.
            QVERIFY2(name.contains(s.extension, Qt::CaseInsensitive), qPrintable(name));
        }
        (s.hasVideo ? videoProfiles : audioProfiles)++;

        // The bit rate named is the audio's with the video's; a constant-quality video has none.
        const int total = s.audioBitRate + (s.hasVideo ? s.videoBitRate : 0);
        // The number in the name is in thousands: "128 Kbps" must equal 128000 in the settings,
        // with the video's rate included where there is video.
        const QRegularExpressionMatch kbps = QRegularExpression(QStringLiteral("(\\d+) Kbps")).match(name);
        const QRegularExpressionMatch mbps = QRegularExpression(QStringLiteral("([\\d.]+) Mbps")).match(name);
        // Two kinds of profile have no fixed rate to compare. One with an audio quality must say
        // "VBR about" in its name, and a lossless one must have an audio bit rate of 0.
        const bool variable = s.audioQuality >= 0 || name.contains(QStringLiteral("Lossless"));
        QVERIFY2(kbps.hasMatch() || mbps.hasMatch() || variable, qPrintable(name));
        if (variable)
            QVERIFY(s.audioQuality >= 0 ? name.contains(QStringLiteral("VBR about")) : s.audioBitRate == 0);
        else if (kbps.hasMatch())
            QCOMPARE(kbps.captured(1).toInt() * 1000, total);
        else
            QCOMPARE(qRound(mbps.captured(1).toDouble() * 1000000), total);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("(\\d+)x(\\d+)")).match(name);
        if (size.hasMatch()) {
            QCOMPARE(size.captured(1).toInt(), s.width);
            QCOMPARE(size.captured(2).toInt(), s.height);
        }
        const QRegularExpressionMatch fps = QRegularExpression(QStringLiteral("(\\d+) fps")).match(name);
        // Multiplying by the denominator keeps the check exact in integers: "30 fps" fits 30/1,
        // but not 30000/1001, since 30 * 1001 is 30030.
        if (fps.hasMatch())
            QCOMPARE(fps.captured(1).toInt() * s.frameRateDenominator, s.frameRateNumerator);
        // The name may have a fraction, so 44.1 is scaled and rounded; plain truncation could lose
        // one when the product falls just under the whole number.
        const QRegularExpressionMatch khz = QRegularExpression(QStringLiteral("([\\d.]+) kHz")).match(name);
        if (khz.hasMatch())
            QCOMPARE(qRound(khz.captured(1).toDouble() * 1000), s.sampleRate);
        if (name.contains(QStringLiteral("Mono")))
            QCOMPARE(s.channels, 1);
        if (name.contains(QStringLiteral("Stereo")))
            QCOMPARE(s.channels, 2);
        if (s.asf()) {
            QCOMPARE(s.audioCodec, QStringLiteral("wmav2"));
            if (s.hasVideo)
                QCOMPARE(s.videoCodec, QStringLiteral("wmv2"));
        }
    }
    // With an empty list the loop above would pass without checking anything, so a least number of
    // each kind is required. More profiles may be added freely.
    QVERIFY(audioProfiles >= 6);
    QVERIFY(videoProfiles >= 5);
    QVERIFY(names.contains(QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)")));
    QVERIFY(names.contains(QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)")));
    // Nothing beyond them is found.
    QVERIFY(!BuiltInProfiles::Find(QStringLiteral("Windows Media Audio 9 for Nothing (1 Kbps)")));
    QVERIFY(!BuiltInProfiles::Find(QString()));
}

void TestPrxProfile::everyWritableChoiceEncodes_data()
{
    QTest::addColumn<ProfileSettings>("settings");
    const EncoderCapabilities &caps = WritableFormats();
    // Each codec is paired with each sample rate and channel count, but only with the first and
    // last bit rate, which keeps the table small. The capability lists must not be empty, as their
    // first and last entries are taken.
    for (const CodecChoice &codec : caps.audioCodecs)
        for (int rate : caps.sampleRates)
            for (int channels : caps.channelCounts)
                for (int bitRate : {caps.audioBitRates.first(), caps.audioBitRates.last()})
                    QTest::addRow("%s %d Hz %d ch %d bps", qPrintable(codec.codec), rate, channels, bitRate)
                        << AudioSettings(codec.codec, bitRate, rate, channels);
    // Two sizes and three rates give six rows for each codec, all at the lowest video bit rate
    // offered. 30000/1001 is added by hand so that a rate which is not a whole number is covered
    // whatever the ends of the list are.
    for (const CodecChoice &codec : caps.videoCodecs)
        for (const FrameSize &size : {caps.frameSizes.first(), caps.frameSizes.last()})
            for (const FrameRate &rate : {caps.frameRates.first(), caps.frameRates.last(), FrameRate{30000, 1001}})
                QTest::addRow("%s %dx%d %d/%d", qPrintable(codec.codec), size.width, size.height, rate.numerator,
                              rate.denominator)
                    << VideoSettings(codec.codec, caps.minVideoBitRate, size.width, size.height, rate.numerator,
                                     rate.denominator);
}

// The capability list promises only what the encoders accept.
void TestPrxProfile::everyWritableChoiceEncodes()
{
    QFETCH(ProfileSettings, settings);
    // Nothing is returned to look at: settings that are refused show themselves by an exception.
    CheckProfileSettings(settings);
    JoinPlan plan;
    plan.settings = settings;
    plan.outputPath = dir_.filePath(QStringLiteral("capability.asf"));
    // The plan needs an item, but a.wav is never created here: the writer is opened and finished
    // without being handed any sound or pictures.
    plan.items.push_back(JoinItem{QStringLiteral("a.wav"), QStringLiteral("a"), 1.0});
    {
        OutputFile file(plan.outputPath, OutputFile::Replace::Allowed);
        // Declared after the file whose io() it uses, the writer is also destroyed before it. The
        // block ends both before the size is checked and the file removed.
        OutputWriter writer(plan, file.io());
        QCOMPARE(writer.format().sampleRate, settings.sampleRate);
        // The writer finishes first, so that whatever it still has to write is in the file when
        // commit() is called.
        writer.finish();
        file.commit();
    }
    QVERIFY(QFileInfo(plan.outputPath).size() > 0);
    // All rows write to the same path, so each one clears it for the next.
    QFile::remove(plan.outputPath);
}

// A guiless main needs no display. The .moc file is included because a class with Q_OBJECT that is
// declared in a .cpp file needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestPrxProfile)
#include "tst_prx_profile.moc"
