/*
 * Checks how the properties of a media file become the cell texts of a list item. The first group
 * of tests calls the text functions directly with strings, numbers or dates. The second group lets
 * ReadMediaProperties fill items from files made with ffmpeg, mostly through readItem(), which
 * returns the finished cells. The tests share the folder with these files, so a test that adds one
 * uses a file name of its own. Tests that change the default locale put US English back before
 * they compare.
 */
#include "required_tool.h"
#include "list_context.h"
#include "list_layout.h"
#include "media_fixtures.h"
#include "media_list.h"
#include "media_property_reader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class TestMediaPropertyReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fileSizeText_data();
    void fileSizeText();
    void durationText_data();
    void durationText();
    void bitrateText_data();
    void bitrateText();
    void hertzText_data();
    void hertzText();
    void videoSizeText_data();
    void videoSizeText();
    void audioCodecText_data();
    void audioCodecText();
    void libraryNumbersIgnoreDotGrouping();
    void dateModifiedText_data();
    void dateModifiedText();
    void fileNameFromPath_data();
    void fileNameFromPath();

    void readsAudioFiles_data();
    void readsAudioFiles();
    void readsVideoFiles_data();
    void readsVideoFiles();
    void nonAsciiPath();
    void nameThatIsNotUtf8IsMarked();
    void secondStreamsDoNotRunIntoFirst_data();
    void secondStreamsDoNotRunIntoFirst();
    void readsTheYear_data();
    void readsTheYear();
    void tagHoldingSeparatorsIsReadWhole();
    void missingFileKeepsFormerDuration();
    void indexZeroFillsLastItem();
    void unknownPositionWritesNothing();

private:
    // Returns the cells of a new item in a list of the given type after its properties were read
    // from path.
    QStringList readItem(const QString &listType, const QString &path);

    QTemporaryDir dir_;
    MediaFixtures media_;
};

void TestMediaPropertyReader::initTestCase()
{
    // Sizes and dates are written in the default locale, and the expected cells assume US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    // make() writes into this folder, so it is checked first.
    QVERIFY(dir_.isValid());
    QVERIFY(media_.make(dir_.path()));
}

void TestMediaPropertyReader::cleanupTestCase()
{
    QLocale::setDefault(QLocale::system());
}

// Sets nothing but the path, so the other cells come from the reader. The list is local, and no
// former cell text can carry over from one call to the next.
QStringList TestMediaPropertyReader::readItem(const QString &listType, const QString &path)
{
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListTypeFromName(listType).value_or(ListType::None));
    list.appendItem();
    list.setCell(1, MediaList::kFilepathColumn, path);
    // A variable rather than a literal, because ReadMediaProperties can write the position back;
    // indexZeroFillsLastItem relies on that.
    int index = 1;
    ReadMediaProperties(context, index);
    return list.item(1);
}

// Bytes are rounded half up to kilobytes with a minimum of 1: 511 would round to 0 but shows 1 KB,
// 1,536 / 1,024 = 1.5 gives 2, and 2,559 / 1,024 is just under 2.5 and gives 2.
void TestMediaPropertyReader::fileSizeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 bytes") << "en_US" << qint64(0) << "1 KB";
    QTest::newRow("300 bytes") << "en_US" << qint64(300) << "1 KB";
    QTest::newRow("511 bytes") << "en_US" << qint64(511) << "1 KB";
    QTest::newRow("512 bytes rounds half up") << "en_US" << qint64(512) << "1 KB";
    QTest::newRow("1,536 bytes rounds half up") << "en_US" << qint64(1536) << "2 KB";
    QTest::newRow("2,559 bytes") << "en_US" << qint64(2559) << "2 KB";
    QTest::newRow("10 MiB grouped") << "en_US" << qint64(10485760) << "10,240 KB";
    // The byte count is beyond 32 bits and must not be cut on the way.
    QTest::newRow("5 GiB") << "en_US" << qint64(5368709120) << "5,242,880 KB";
    QTest::newRow("German separator") << "de_DE" << qint64(10485760) << "10.240 KB";
    // The locale's own grouping would be 52,42,880; the cell keeps groups of three.
    QTest::newRow("Indian locale, groups of three") << "en_IN" << qint64(5368709120) << "5,242,880 KB";
}

void TestMediaPropertyReader::fileSizeText()
{
    QFETCH(QString, locale);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    const QString cell = FileSizeCellText(bytes);
    // Back to US English before QCOMPARE, which returns from the function when it fails.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(cell, text);
}

// The length arrives as text in milliseconds and is cut to whole seconds, so 215433 gives 215.
// Lengths from 1 to 999 ms are raised to 1. When written is false the function returns no value,
// which tells the caller to leave the cell as it is; that differs from returning an empty text.
void TestMediaPropertyReader::durationText_data()
{
    QTest::addColumn<QString>("milliseconds");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("text");
    QTest::newRow("215433") << "215433" << true << "215 seconds";
    // A length under a second is known: it is not "Unknown" (only a length of 0 is).
    QTest::newRow("999 is below a second") << "999" << true << "1 seconds";
    QTest::newRow("1 millisecond") << "1" << true << "1 seconds";
    QTest::newRow("0 is unknown") << "0" << true << "Unknown";
    QTest::newRow("1000") << "1000" << true << "1 seconds";
    QTest::newRow("fraction") << "3018.750" << true << "3 seconds";
    QTest::newRow("empty keeps the cell") << "" << false << "";
    QTest::newRow("no number keeps the cell") << "n/a" << false << "";
    // This text is a valid number, but it does not fit 64 bits and is treated like an unreadable
    // one.
    QTest::newRow("beyond 64 bits keeps the cell") << "1e30" << false << "";
}

void TestMediaPropertyReader::durationText()
{
    QFETCH(QString, milliseconds);
    QFETCH(bool, written);
    QFETCH(QString, text);
    const std::optional<QString> cell = DurationCellText(milliseconds);
    QCOMPARE(cell.has_value(), written);
    // The comparison above has already returned if has_value() differs from written, so reading
    // *cell is valid here.
    if (written)
        QCOMPARE(*cell, text);
}

// Bits per second are divided by 1000 and cut: 1411200 gives 1411. A result of 0, as for 999,
// reads "Unknown". Unlike the duration, an unreadable rate still produces a text, so a former
// bitrate does not stay in the cell.
void TestMediaPropertyReader::bitrateText_data()
{
    QTest::addColumn<QString>("bitsPerSecond");
    QTest::addColumn<QString>("text");
    QTest::newRow("128000") << "128000" << "128 kbps";
    QTest::newRow("64000") << "64000" << "64 kbps";
    QTest::newRow("1411200 truncates") << "1411200" << "1411 kbps";
    QTest::newRow("999 is zero kilobits") << "999" << "Unknown";
    QTest::newRow("empty") << "" << "Unknown";
    QTest::newRow("no number") << "VBR" << "Unknown";
    QTest::newRow("beyond 64 bits") << "1e30" << "Unknown";
}

void TestMediaPropertyReader::bitrateText()
{
    QFETCH(QString, bitsPerSecond);
    QFETCH(QString, text);
    QCOMPARE(BitrateCellText(bitsPerSecond), text);
}

// The former cell text matters when the rate is 0: it is then kept. An empty or unreadable rate
// does not keep it, and what remains is the channel part or nothing.
void TestMediaPropertyReader::hertzText_data()
{
    QTest::addColumn<QString>("former");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("text");
    QTest::newRow("stereo") << "" << "44100" << "2" << "44100 (Stereo)";
    QTest::newRow("mono") << "" << "44100" << "1" << "44100 (Mono)";
    // One channel reads "Mono"; six are shown as "Stereo" just like two.
    QTest::newRow("six channels") << "" << "48000" << "6" << "48000 (Stereo)";
    QTest::newRow("no channel text") << "" << "22050" << "" << "22050";
    // Text such as "2 / 1" is no single number, so the channel part is left out and the rate
    // stands alone.
    QTest::newRow("channel text no number") << "" << "22050" << "2 / 1" << "22050";
    // The blank before the bracket stays although the rate is missing; "old" is replaced.
    QTest::newRow("rate empty, channels known") << "old" << "" << "2" << " (Stereo)";
    QTest::newRow("rate no number") << "old" << "44100 / 22050" << "" << "";
    QTest::newRow("rate zero keeps the cell") << "32000 (Mono)" << "0" << "" << "32000 (Mono)";
}

void TestMediaPropertyReader::hertzText()
{
    QFETCH(QString, former);
    QFETCH(QString, rate);
    QFETCH(QString, channels);
    QFETCH(QString, text);
    QCOMPARE(HertzCellText(former, rate, channels), text);
}

// A side that cannot be read counts as 0, so the cell still has the form width x height. Digits
// are not grouped: 4096 stays 4096.
void TestMediaPropertyReader::videoSizeText_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("text");
    QTest::newRow("320x240") << "320" << "240" << "320x240";
    QTest::newRow("both empty") << "" << "" << "0x0";
    QTest::newRow("height unreadable") << "1920" << "?" << "1920x0";
    QTest::newRow("wide picture, no grouping") << "4096" << "2160" << "4096x2160";
    QTest::newRow("beyond 64 bits counts as 0") << "1e30" << "240" << "0x240";
}

void TestMediaPropertyReader::videoSizeText()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, text);
    QCOMPARE(VideoSizeCellText(width, height), text);
}

// The text is whatever follows the last dot, in capitals: "Song.Live.mp3" gives "MP3". Nothing
// checks whether it names a real codec, as "TXT" shows.
void TestMediaPropertyReader::audioCodecText_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("text");
    QTest::newRow("two dots") << "Song.Live.mp3" << true << "MP3";
    QTest::newRow("lower-case wma") << "track.wma" << true << "WMA";
    QTest::newRow("text file") << "readme.txt" << true << "TXT";
    // With a trailing dot there is an extension, but an empty one, so the cell is written as
    // empty. Without a dot, in the next row, the cell is left alone.
    QTest::newRow("trailing dot") << "odd." << true << "";
    QTest::newRow("no dot keeps the cell") << "Makefile" << false << "";
}

void TestMediaPropertyReader::audioCodecText()
{
    QFETCH(QString, fileName);
    QFETCH(bool, written);
    QFETCH(QString, text);
    const std::optional<QString> cell = AudioCodecCellText(fileName);
    QCOMPARE(cell.has_value(), written);
    if (written)
        QCOMPARE(*cell, text);
}

void TestMediaPropertyReader::libraryNumbersIgnoreDotGrouping()
{
    // The library writes "3018.000" in every locale; a German reading would make it 3,018,000.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<QString> cell = DurationCellText(QStringLiteral("3018.000"));
    // The locale is needed for the one call above; it is put back before the checks, which may
    // leave the function.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Must hold before the value is read below. 3018 ms is cut to 3 seconds.
    QVERIFY(cell.has_value());
    QCOMPARE(*cell, QStringLiteral("3 seconds"));
}

// The text is the short date followed by the time with seconds, in the order and with the
// separators of the locale.
void TestMediaPropertyReader::dateModifiedText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << "en_US" << QTime(14, 7, 9, 450) << "3/5/07 2:07:09 PM";
    // The time is left out at 00:00:00 even though 300 ms have passed, so milliseconds do not
    // count. One second later, in the next row, it appears again.
    QTest::newRow("midnight leaves the time out") << "en_US" << QTime(0, 0, 0, 300) << "3/5/07";
    QTest::newRow("a second past midnight") << "en_US" << QTime(0, 0, 1) << "3/5/07 12:00:01 AM";
    QTest::newRow("German") << "de_DE" << QTime(14, 7, 9) << "05.03.07 14:07:09";
    // The expected text holds the time alone, without a zone or brackets.
    QTest::newRow("zone in brackets") << "ca_ES" << QTime(14, 7, 9) << "5/3/07 14:07:09";
}

void TestMediaPropertyReader::dateModifiedText()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    // Day 5 and month 3 differ, so a swapped order would show.
    const QString cell = DateModifiedCellText(QDateTime(QDate(2007, 3, 5), time));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(cell, text);
}

// The name is what follows the last slash: the whole text when there is no slash, and nothing when
// the path ends with one. A backslash does not separate folders here.
void TestMediaPropertyReader::fileNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/music/a/b.wma" << "b.wma";
    QTest::newRow("name only") << "b.wma" << "b.wma";
    QTest::newRow("trailing slash") << "/music/a/" << "";
    QTest::newRow("root file") << "/song.wma" << "song.wma";
    QTest::newRow("backslash is a name character") << "/music/AC\\DC.mp3" << "AC\\DC.mp3";
    QTest::newRow("empty") << "" << "";
}

void TestMediaPropertyReader::fileNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameFromPath(path), name);
}

void TestMediaPropertyReader::readsAudioFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("hertz");
    QTest::newRow("wma") << media_.wma << "WMA" << "Ann Artist" << "First Tone" << "3 seconds" << "128 kbps"
                         << "44100 (Stereo)";
    QTest::newRow("mp3") << media_.mp3 << "MP3" << "Bob" << "" << "3 seconds" << "128 kbps" << "22050 (Mono)";
    QTest::newRow("wav") << media_.wav << "WAV" << "" << "" << "3 seconds" << "1411 kbps" << "44100 (Stereo)";
    // The codec cell of a sound list comes from the file name, so even an empty file reads "MP3".
    // The stream cells show that nothing was found: no duration, no rate, and "Unknown" for the
    // bitrate.
    QTest::newRow("0-byte mp3") << media_.empty << "MP3" << "" << "" << "" << "Unknown" << "";
    QTest::newRow("text named mp3") << media_.text << "MP3" << "" << "" << "" << "Unknown" << "";
    // A missing file gives the same cells as an unreadable one; the path and the name are still
    // filled in.
    QTest::newRow("missing file") << media_.folder + "/gone.wav" << "WAV" << "" << "" << "" << "Unknown" << "";
    QTest::newRow("folder") << media_.folder << "" << "" << "" << "" << "Unknown" << "";
}

void TestMediaPropertyReader::readsAudioFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, codec);
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, duration);
    QFETCH(QString, bitrate);
    QFETCH(QString, hertz);
    const QStringList cells = readItem(QStringLiteral("WMA"), path);
    // A sound list has thirteen columns, and the fixed positions below rest on that layout.
    QCOMPARE(cells.size(), 13);
    const QFileInfo file(path);
    QCOMPARE(cells.at(0), file.fileName());
    // A folder or a missing file counts as 0 bytes, which the next line turns into the minimum of
    // 1 KB.
    const qint64 bytes = file.isFile() ? file.size() : 0;
    // %1 writes no thousands separators, so this expectation works for files below 1,000 KB. The
    // WAV, with under 4 seconds at 1411 kbps, stays below about 710 KB.
    QCOMPARE(cells.at(1), QStringLiteral("%1 KB").arg(qMax<qint64>(1, (bytes + 512) / 1024)));
    // The date is empty exactly when nothing exists at the path; a folder has a date as well.
    QCOMPARE(cells.at(2).isEmpty(), !file.exists());
    QCOMPARE(cells.at(3), path);
    QCOMPARE(cells.at(4), codec);
    QCOMPARE(cells.at(5), artist);
    QCOMPARE(cells.at(6), title);
    // Cells 7 to 9 are not compared here; readsTheYear covers the year in cell 8.
    QCOMPARE(cells.at(10), duration);
    QCOMPARE(cells.at(11), bitrate);
    QCOMPARE(cells.at(12), hertz);
}

void TestMediaPropertyReader::readsVideoFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("duration");
    // WMV 8 has no %Codec% text in current MediaInfo: its codec ID stands in.
    QTest::newRow("wmv") << media_.wmv << "WMV2" << "320x240" << "2 seconds";
    // In a video list the codec comes from the stream and not from the file name, which is why the
    // text file below has none.
    QTest::newRow("mpeg-1") << media_.mpg << "MPEG Video" << "176x144" << "2 seconds";
    // Without a picture the codec is empty and the size 0x0, but the length of the sound is still
    // read.
    QTest::newRow("audio in a video list") << media_.wma << "" << "0x0" << "3 seconds";
    QTest::newRow("text file") << media_.text << "" << "0x0" << "";
}

void TestMediaPropertyReader::readsVideoFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, codec);
    QFETCH(QString, size);
    QFETCH(QString, duration);
    const QStringList cells = readItem(QStringLiteral("WMV"), path);
    QCOMPARE(cells.size(), 7);
    QCOMPARE(cells.at(0), QFileInfo(path).fileName());
    QCOMPARE(cells.at(4), codec);
    QCOMPARE(cells.at(5), size);
    QCOMPARE(cells.at(6), duration);
}

void TestMediaPropertyReader::nonAsciiPath()
{
    const QString path = media_.folder + QStringLiteral("/Grüße – ñ.wma");
    // QFile::copy does not overwrite, so the target name must be unused in the shared folder.
    QVERIFY(QFile::copy(media_.wma, path));
    const QStringList cells = readItem(QStringLiteral("WMA"), path);
    QCOMPARE(cells.at(0), QStringLiteral("Grüße – ñ.wma"));
    // The name alone could yield the codec; the artist and the duration prove that the file was
    // really opened under this path.
    QCOMPARE(cells.at(5), QStringLiteral("Ann Artist"));
    QCOMPARE(cells.at(10), QStringLiteral("3 seconds"));
}

// Bytes 0xFF 0xFE are no UTF-8: the name decodes to U+FFFD and no longer names the file.
void TestMediaPropertyReader::nameThatIsNotUtf8IsMarked()
{
    // Built as raw bytes, because a QString cannot carry this name unchanged.
    const QByteArray bytes = QFile::encodeName(media_.folder) + "/\xff\xfe.wma";
    QVERIFY(QFile::copy(media_.wma, media_.folder + "/plain-copy.wma"));
    // QFile takes its names as QString, so the copy is first made under a plain name and then
    // renamed with the C function, which takes bytes and returns 0 on success.
    QCOMPARE(::rename(QFile::encodeName(media_.folder + "/plain-copy.wma").constData(), bytes.constData()), 0);
    const QString path = QFile::decodeName(bytes);
    // Makes sure that the case exists at all: if the two bytes decoded in some other way, the
    // checks below would test an ordinary name.
    QVERIFY(path.contains(QChar(QChar::ReplacementCharacter)));
    // Both list types must put the mark in the codec cell, although they normally fill it from
    // different sources.
    for (const QString &type : {QStringLiteral("WMA"), QStringLiteral("WMV")}) {
        const QStringList cells = readItem(type, path);
        QCOMPARE(cells.at(MediaList::kCodecColumn), QStringLiteral("Unreadable file name"));
    }
    // A name that really holds U+FFFD is an ordinary name.
    const QString real = media_.folder + QString::fromUtf8("/real-\uFFFD.wma");
    // This file can be found under its decoded name, so the replacement character alone must not
    // trigger the mark.
    QVERIFY(QFile::copy(media_.wma, real));
    QCOMPARE(readItem(QStringLiteral("WMA"), real).at(MediaList::kCodecColumn), QStringLiteral("WMA"));
}

// The last argument is the output file name, which the test moves into the shared folder. The two
// streams of a file differ in the checked property, so a text from the second stream, or both run
// together, would be noticed.
void TestMediaPropertyReader::secondStreamsDoNotRunIntoFirst_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("ffmpegArguments");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // %1 is the sampling rate, which sets the two tones apart.
    const QString tone = QStringLiteral("sine=duration=2:sample_rate=%1");
    QTest::newRow("two audio streams")
        << "WMA"
        << QStringList{"-f", "lavfi", "-i", tone.arg(44100), "-f", "lavfi", "-i", tone.arg(22050), "-map", "0", "-map", "1",
                       "-c:a", "wmav2", "-b:a:0", "128k", "-b:a:1", "64k", "two.wma"}
        << 11 << "128 kbps";
    QTest::newRow("two video streams")
        << "WMV"
        << QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
                       "testsrc=size=640x480:rate=25:duration=2", "-map", "0", "-map", "1", "-c:v", "wmv2", "two.wmv"}
        << 5 << "320x240";
}

void TestMediaPropertyReader::secondStreamsDoNotRunIntoFirst()
{
    QFETCH(QString, type);
    QFETCH(QStringList, ffmpegArguments);
    QFETCH(int, column);
    QFETCH(QString, text);
    // takeLast() also removes the name from the arguments, so that the next line can append the
    // full path in its place.
    const QString path = media_.folder + QLatin1Char('/') + ffmpegArguments.takeLast();
    QVERIFY(TestMedia::run(ffmpegArguments << path));
    QCOMPARE(readItem(type, path).at(column), text);
}

// The same cell has to be filled from three kinds of tag: the year in ID3v2.3, the date in
// ID3v2.4, which ffmpeg writes to mp3 files unless told otherwise, and the year in an ASF file.
void TestMediaPropertyReader::readsTheYear_data()
{
    QTest::addColumn<QStringList>("tag");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("year");
    // The join already carried these years into its output; the "Year" cell stayed empty.
    QTest::newRow("ID3v2.3 year") << QStringList{"-id3v2_version", "3", "-metadata", "year=1999"} << "y23.mp3" << "1999";
    QTest::newRow("ID3v2.4 date") << QStringList{"-metadata", "date=2003"} << "y24.mp3" << "2003";
    QTest::newRow("ASF year") << QStringList{"-metadata", "year=2011"} << "y.wma" << "2011";
}

void TestMediaPropertyReader::readsTheYear()
{
    QFETCH(QStringList, tag);
    QFETCH(QString, file);
    QFETCH(QString, year);
    const QString path = media_.folder + QLatin1Char('/') + file;
    QVERIFY(TestMedia::run(QStringList{"-f", "lavfi", "-i", "sine=duration=1"} + tag + QStringList{path}));
    // Column 8 holds the year in a sound list.
    QCOMPARE(readItem(QStringLiteral("WMA"), path).at(8), year);
}

// A tag may contain the very characters used as separators, and it must neither be cut nor push
// later values into the wrong cells.
void TestMediaPropertyReader::tagHoldingSeparatorsIsReadWhole()
{
    const QString path = media_.folder + QStringLiteral("/marks.mp3");
    // The marks that split the library's combined answer, inside a tag.
    const QString artist = QStringLiteral("A") + QChar(0x1F) + QStringLiteral("B") + QChar(0x1E) + QStringLiteral("C")
                           + QChar(0x1D) + QStringLiteral("0");
    QVERIFY(TestMedia::makeAudio(path, 1, 44100, 2, artist, QStringLiteral("Marks")));
    const QStringList cells = readItem(QStringLiteral("WMA"), path);
    QCOMPARE(cells.at(5), artist);
    // The title and the bitrate are checked as well, because an artist split at its marks could
    // shift them.
    QCOMPARE(cells.at(6), QStringLiteral("Marks"));
    QCOMPARE(cells.at(11), QStringLiteral("128 kbps"));
}

// The item already has texts from an earlier reading and its file is gone. Date and duration stay,
// since nothing new is known about them, while the name, size, bitrate and rate cells are written
// anew.
void TestMediaPropertyReader::missingFileKeepsFormerDuration()
{
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Audio);
    QStringList cells(13);
    cells[2] = QStringLiteral("old date");
    cells[3] = media_.folder + QStringLiteral("/moved-away.wma");
    cells[10] = QStringLiteral("215 seconds");
    cells[12] = QStringLiteral("44100 (Stereo)");
    list.appendItem(cells);
    int index = 1;
    ReadMediaProperties(context, index);
    QCOMPARE(list.cell(1, 0), QStringLiteral("moved-away.wma"));
    // The minimum size, because there are no bytes to count.
    QCOMPARE(list.cell(1, 1), QStringLiteral("1 KB"));
    QCOMPARE(list.cell(1, 2), QStringLiteral("old date"));
    QCOMPARE(list.cell(1, 10), QStringLiteral("215 seconds"));
    QCOMPARE(list.cell(1, 11), QStringLiteral("Unknown"));
    // Cleared and not kept: the library gives an empty rate for a missing file, and a former text
    // survives just for a rate of 0, as hertzText_data shows.
    QCOMPARE(list.cell(1, 12), QString());
}

// Index 0 stands for the last item, and the reader writes the position it used back into the
// variable.
void TestMediaPropertyReader::indexZeroFillsLastItem()
{
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Audio);
    for (int i = 0; i < 5; ++i) {
        const int pos = list.appendItem();
        // The fifth item alone gets the WMA file, so its name and codec below show which item was
        // read.
        list.setCell(pos, MediaList::kFilepathColumn, i == 4 ? media_.wma : media_.mp3);
    }
    int index = 0;
    ReadMediaProperties(context, index);
    QCOMPARE(index, 5);
    QCOMPARE(list.cell(5, 0), QFileInfo(media_.wma).fileName());
    QCOMPARE(list.cell(5, 4), QStringLiteral("WMA"));
    // The item before it has a path as well, but its name cell must still be empty.
    QCOMPARE(list.cell(4, 0), QString());
}

void TestMediaPropertyReader::unknownPositionWritesNothing()
{
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Video);
    const int pos = list.appendItem();
    list.setCell(pos, MediaList::kFilepathColumn, media_.wmv);
    // Past the end of a list with one item: the reader must add no item, leave the index as it is
    // and fill no cell.
    int index = 7;
    ReadMediaProperties(context, index);
    QCOMPARE(index, 7);
    QCOMPARE(list.count(), 1);
    // The path was set by the test and names a real file, so the empty cells show that it was not
    // read.
    QCOMPARE(list.item(1), (QStringList{"", "", "", media_.wmv, "", "", ""}));
}

// The texts and the reader work without a window, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestMediaPropertyReader)
#include "tst_media_property_reader.moc"
