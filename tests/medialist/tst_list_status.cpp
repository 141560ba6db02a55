/*
 * Checks a list's count, duration and size totals, its red or green light, and the message that
 * explains the light. Items arrive in two ways: real files go through AddDroppedFiles, which needs
 * a wait until IsAdding is false, while prepared items are put straight into the list and followed
 * by RefreshListTotals. Each test builds its own list and context. The tests share the media files
 * in the temporary folder and the default locale, which a test that changes it must put back.
 */
#include "required_tool.h"
#include "add_files.h"
#include "fake_platform.h"
#include "file_adding.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_fixtures.h"
#include "media_list.h"

#include <QFile>

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// Totals and the status light over items read from real files and over stored cell texts.
class TestListStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void statusOfRealFiles_data();
    void statusOfRealFiles();
    void emptyListTotals();
    void clickMessages_data();
    void clickMessages();
    void noMessageBeforeFirstList();
    void totalsFromExactValues_data();
    void totalsFromExactValues();
    void totalsFromCells_data();
    void totalsFromCells();
    void statusFromCells_data();
    void statusFromCells();

private:
    // Holds the generated media and the copies made in initTestCase; the folder is deleted
    // together with this object.
    QTemporaryDir dir_;
    MediaFixtures media_;
};

void TestListStatus::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    // The folder must exist before make() writes into it, and the copies below need the files that
    // make() produces.
    QVERIFY(dir_.isValid());
    QVERIFY(media_.make(dir_.path()));
    // Files whose names lie about what they hold: a WAV named as FLAC joins (FFmpeg reads what
    // is there), a text named as FLAC is named by the light.
    QVERIFY(QFile::copy(media_.wav, dir_.filePath(QStringLiteral("wave.flac"))));
    QVERIFY(QFile::copy(media_.text, dir_.filePath(QStringLiteral("song.flac"))));
}

void TestListStatus::cleanupTestCase()
{
    QLocale::setDefault(QLocale::system());
}

// Qt Test calls data functions after initTestCase, so the paths in media_ are already filled in.
void TestListStatus::statusOfRealFiles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<ListStatus>("status");
    // Green takes two items with a stream of the list's kind, whatever their codec.
    QTest::newRow("WMA: two mp3") << "WMA" << QStringList{media_.mp3, media_.mp3} << ListStatus::Green;
    QTest::newRow("WMA: mp3 and wav") << "WMA" << QStringList{media_.mp3, media_.wav} << ListStatus::Green;
    // The right kind of stream is not enough: a single item stays red.
    QTest::newRow("WMA: one wma") << "WMA" << QStringList{media_.wma} << ListStatus::Red;
    QTest::newRow("WMA: wma and mp3") << "WMA" << QStringList{media_.mp3, media_.wma} << ListStatus::Green;
    // Two items, but one has no audio stream. One item that cannot be joined turns the light red.
    QTest::newRow("WMA: wma and a text file") << "WMA" << QStringList{media_.wma, media_.text} << ListStatus::Red;
    // The missing file still becomes an item, as the count check in the test shows, and it turns
    // the light red.
    QTest::newRow("WMA: wma and a missing file")
        << "WMA" << QStringList{media_.wma, dir_.filePath(QStringLiteral("gone.wma"))} << ListStatus::Red;
    QTest::newRow("WMV: wmv and mpeg") << "WMV" << QStringList{media_.mpg, media_.wmv} << ListStatus::Green;
    QTest::newRow("WMV: two mpeg") << "WMV" << QStringList{media_.mpg, media_.mpg} << ListStatus::Green;
    QTest::newRow("WMV: one wmv") << "WMV" << QStringList{media_.wmv} << ListStatus::Red;
    // The number of items would do, but sound files have no picture for a video list.
    QTest::newRow("WMV: wma files") << "WMV" << QStringList{media_.wma, media_.wma} << ListStatus::Red;
    QTest::newRow("WMV: wmv and a text file") << "WMV" << QStringList{media_.wmv, media_.text} << ListStatus::Red;
}

void TestListStatus::statusOfRealFiles()
{
    QFETCH(QString, type);
    QFETCH(QStringList, paths);
    QFETCH(ListStatus, status);
    MediaList list;
    ListContext context;
    context.list = &list;
    context.yield = nullptr;
    // A name that ListTypeFromName does not know would give ListType::None; the rows use "WMA" and
    // "WMV".
    StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    AddDroppedFiles(context, paths);
    // Adding may still be going on when AddDroppedFiles returns. The macro runs the event loop
    // until it is done or the time runs out; checking the list earlier could see a part of the
    // items.
    QTRY_VERIFY(!IsAdding(context));
    // One item per path, also for a path given twice or one that cannot be read.
    QCOMPARE(list.countText(), QString::number(paths.size()));
    QCOMPARE(list.status(), status);
}

// No RefreshListTotals here: StartNewList alone must leave the list with zero totals and a red
// light.
void TestListStatus::emptyListTotals()
{
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Video);
    QCOMPARE(list.countText(), QStringLiteral("0"));
    QCOMPARE(list.durationText(), QStringLiteral("00:00:00"));
    QCOMPARE(list.sizeText(), QStringLiteral("0 KB"));
    QCOMPARE(list.status(), ListStatus::Red);
}

// The red text has two forms. Below two items it says that the list cannot be merged and gives the
// small number as a reason; from two items on it speaks of problems. Items that cannot be joined
// are listed after either form, with their position counted from 1.
void TestListStatus::clickMessages_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::newRow("green") << QStringList{media_.wma, media_.mp3}
                           << "Status: Green\n\nThis status indicates that there is nothing wrong with your list."
                           << int(MessageIcon::Information);
    QTest::newRow("red, one item")
        << QStringList{media_.wma}
        << "Status: Red\n\nThis status indicates that your list cannot be merged this way.\n\n"
           "Possible Reasons:\n-There are not enough items in your list."
        << int(MessageIcon::Critical);
    QTest::newRow("red, empty") << QStringList()
                                << "Status: Red\n\nThis status indicates that your list cannot be merged this way.\n\n"
                                   "Possible Reasons:\n-There are not enough items in your list."
                                << int(MessageIcon::Critical);
    // Both reasons apply at once, so the text names the lack of items and then the item itself.
    QTest::newRow("red, one text file")
        << QStringList{media_.text}
        << "Status: Red\n\nThis status indicates that your list cannot be merged this way.\n\n"
           "Possible Reasons:\n-There are not enough items in your list.\n\n"
           "These items cannot be joined:\n-Item 1 (" + QFileInfo(media_.text).fileName()
               + "): no audio stream with a sampling rate and channels"
        << int(MessageIcon::Critical);
    // The content decides, not the extension: wave.flac holds WAV sound and joins.
    QTest::newRow("green, a name that lies about a joinable file")
        << QStringList{dir_.filePath(QStringLiteral("wave.flac")), media_.mp3}
        << "Status: Green\n\nThis status indicates that there is nothing wrong with your list." << int(MessageIcon::Information);
    QTest::newRow("red, a name that lies about a text")
        << QStringList{media_.wma, dir_.filePath(QStringLiteral("song.flac"))}
        << "Status: Red\n\nThis status indicates that there are some (problems) with your list.\n\n"
           "These items cannot be joined:\n-Item 2 (song.flac): no audio stream with a sampling rate and channels"
        << int(MessageIcon::Critical);
    const QString text = QFileInfo(media_.text).fileName();
    // Items 2, 3, 5 and 6 are the same text file. The first three are named by position and the
    // fourth is counted as "and 1 more"; item 4 is an mp3 and is passed over.
    QTest::newRow("red, names the first three")
        << QStringList{media_.wma, media_.text, media_.text, media_.mp3, media_.text, media_.text}
        << "Status: Red\n\nThis status indicates that there are some (problems) with your list.\n\n"
           "These items cannot be joined:\n-Item 2 (" + text + "): no audio stream with a sampling rate and channels\n"
           "-Item 3 (" + text + "): no audio stream with a sampling rate and channels\n"
           "-Item 5 (" + text + "): no audio stream with a sampling rate and channels\n-and 1 more"
        << int(MessageIcon::Critical);
}

void TestListStatus::clickMessages()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, text);
    QFETCH(int, icon);
    FakePlatform platform;
    MediaList list;
    ListContext context;
    context.list = &list;
    context.services = platform.services();
    context.yield = nullptr;
    StartNewList(context, ListType::Audio);
    AddDroppedFiles(context, paths);
    // The light is explained after adding has ended, so that the message covers the whole list.
    QTRY_VERIFY(!IsAdding(context));
    ExplainListStatus(context);
    // Checked before constFirst() below, which must not be called on an empty container.
    QCOMPARE(platform.messages.shown.size(), 1);
    const FakeMessageBoxes::Shown &shown = platform.messages.shown.constFirst();
    QCOMPARE(shown.text, text);
    // Compared as int because the data table stores the icon that way.
    QCOMPARE(int(shown.icon), icon);
    QCOMPARE(shown.title, QStringLiteral("Splicewell"));
    QCOMPARE(shown.buttons, MessageButtons::Ok);
}

// Without StartNewList the list has no type yet, and asking about the light must show no box. The
// fake services are set, so a box would be recorded.
void TestListStatus::noMessageBeforeFirstList()
{
    FakePlatform platform;
    MediaList list;
    ListContext context;
    context.list = &list;
    context.services = platform.services();
    ExplainListStatus(context);
    QVERIFY(platform.messages.shown.isEmpty());
}

// The total adds exact milliseconds and cuts to whole seconds once, at the end: 200 × 6036 =
// 1,207,200 ms gives 1,207 s, or 00:20:07. Bytes are added in the same way and rounded half up:
// 200 × 96,576 / 1,024 = 18,862.5 gives 18,863 KB.
void TestListStatus::totalsFromExactValues_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("milliseconds"); // of each item
    QTest::addColumn<qint64>("bytes");        // of each item
    QTest::addColumn<QString>("cell");        // each item's "Duration"
    QTest::addColumn<QString>("duration");    // the total
    QTest::addColumn<QString>("size");
    // Whole seconds per item used to lose what each item has beyond them: 1,000 files of half a
    // second totalled 00:00:00, 200 files of 6.04 s 00:20:00 for a join of 1,207 s.
    QTest::newRow("1,000 files of half a second") << 1000 << qint64(500) << qint64(600) << "1 seconds" << "00:08:20"
                                                  << "586 KB";
    QTest::newRow("200 files of 6.036 s") << 200 << qint64(6036) << qint64(96576) << "6 seconds" << "00:20:07"
                                          << "18,863 KB";
    // Cell and total differ on purpose: a known length below one second shows as "1 seconds" in
    // the cell, but the total cuts 999 ms to 0. The size, 1,536 / 1,024 = 1.5, rounds to 2 KB.
    QTest::newRow("one file of 999 ms") << 1 << qint64(999) << qint64(1536) << "1 seconds" << "00:00:00" << "2 KB";
    // A length of 0 ms counts as unknown in the cell and adds nothing to the total, while the
    // bytes still count.
    QTest::newRow("two files of 0 ms") << 2 << qint64(0) << qint64(2048) << "Unknown" << "00:00:00" << "4 KB";
}

void TestListStatus::totalsFromExactValues()
{
    QFETCH(int, count);
    QFETCH(qint64, milliseconds);
    QFETCH(qint64, bytes);
    QFETCH(QString, cell);
    QFETCH(QString, duration);
    QFETCH(QString, size);
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Audio);
    // The items are built in memory, so exact lengths and sizes can be chosen without media files.
    std::vector<MediaItem> items(static_cast<size_t>(count));
    for (MediaItem &item : items) {
        item.path = QStringLiteral("/music/a.mp3");
        item.fileName = QStringLiteral("a.mp3");
        item.milliseconds = milliseconds;
        item.bytes = bytes;
        item.samplingRate = 44100;
        item.channels = 2;
    }
    // The vector is moved into the list and must not be used afterwards; the checks below work
    // from count instead.
    list.setItems(std::move(items));
    RefreshListTotals(context);
    QCOMPARE(list.cell(1, Column::Duration), cell);
    QCOMPARE(list.durationText(), duration);
    QCOMPARE(list.sizeText(), size);
    // The product is 64 bits wide because milliseconds is a qint64.
    QCOMPARE(list.totalMilliseconds(), count * milliseconds);
}

// These items have cell texts but no exact values, so the totals must be read back from the text:
// 215 + 100 = 315 s gives 00:05:15, and "Unknown" adds nothing.
void TestListStatus::totalsFromCells_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("durations");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("size");
    QTest::newRow("unknown adds nothing") << "en_US" << "WMA" << QStringList{"215 seconds", "Unknown", "100 seconds"}
                                          << QStringList{"1 KB", "1 KB", "1 KB"} << "00:05:15" << "3 KB";
    // Hours are not wrapped into days: 90,000 s is 25 hours.
    QTest::newRow("a day and more keeps its hours")
        << "en_US" << "WMV" << QStringList{"45000 seconds", "45000 seconds"} << QStringList{"10 KB", "20 KB"}
        << "25:00:00" << "30 KB";
    QTest::newRow("grouped kilobytes") << "en_US" << "WMA" << QStringList{"1 seconds", ""}
                                       << QStringList{"1,024 KB", "2,048 KB"} << "00:00:01" << "3,072 KB";
    // Each duration just fits a signed 32-bit number, but the sum of 4,294,967,294 s does not. It
    // is 1,193,046 hours and 1,694 s, which is 28 minutes 14 seconds.
    QTest::newRow("beyond 32-bit seconds")
        << "en_US" << "WMV" << QStringList{"2147483647 seconds", "2147483647 seconds"}
        << QStringList{"3,000,000 KB", "3,000,000 KB"} << "1193046:28:14" << "6,000,000 KB";
    // The dot groups thousands here, so "1.024 KB" is 1,024 KB; read as a decimal point it would
    // be about 1 KB.
    QTest::newRow("German grouping") << "de_DE" << "WMV" << QStringList{"1 seconds", "2 seconds"}
                                     << QStringList{"1.024 KB", "2.048 KB"} << "00:00:03" << "3.072 KB";
    // The cells group digits in threes even where the locale itself would write 10,24,000.
    QTest::newRow("Indian locale, groups of three")
        << "en_IN" << "WMA" << QStringList{"1 seconds", "2 seconds"} << QStringList{"1,024,000 KB", "2,048 KB"}
        << "00:00:03" << "1,026,048 KB";
    // Numbers beyond 64 bits are left out, negative ones too, and the readable cells still add up.
    QTest::newRow("absurdly large numbers add nothing")
        << "en_US" << "WMV" << QStringList{"99999999999999999999 seconds", "1e30 seconds", "10 seconds"}
        << QStringList{"1e300 KB", "-1e30 KB", "5 KB"} << "00:00:10" << "5 KB";
}

void TestListStatus::totalsFromCells()
{
    QFETCH(QString, locale);
    QFETCH(QString, type);
    QFETCH(QStringList, durations);
    QFETCH(QStringList, sizes);
    QFETCH(QString, duration);
    QFETCH(QString, size);
    QLocale::setDefault(QLocale(locale));
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    // Looked up because the duration column depends on the list type, whereas the size is in
    // column 1 for both types.
    const int durationColumn = list.columnIndex(Column::Duration);
    for (int i = 0; i < durations.size(); ++i) {
        QStringList cells(list.columns().size());
        cells[1] = sizes.at(i);
        cells[durationColumn] = durations.at(i);
        list.appendItem(cells);
    }
    // Both the reading of the cells and the writing of the totals depend on the locale, so this
    // has to run before the locale is put back.
    RefreshListTotals(context);
    // Put back ahead of the comparisons, since a failing one leaves the function.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(list.countText(), QString::number(durations.size()));
    QCOMPARE(list.durationText(), duration);
    QCOMPARE(list.sizeText(), size);
}

void TestListStatus::statusFromCells_data()
{
    // The cells an opened list file brings: the light reads the stream from them.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("streams");
    QTest::addColumn<ListStatus>("status");
    QTest::newRow("WMA: two readable") << "WMA" << QStringList{"44100 (Stereo)", "22050 (Mono)"} << ListStatus::Green;
    // A rate with a thousands separator is still read as 44100.
    QTest::newRow("WMA: grouped rate") << "WMA" << QStringList{"44,100 (Stereo)", "48000 (Stereo)"} << ListStatus::Green;
    // A sound stream needs both a rate and channels; this row lacks the channels and the next one
    // lacks the rate.
    QTest::newRow("WMA: no channels") << "WMA" << QStringList{"44100 (Stereo)", "44100"} << ListStatus::Red;
    QTest::newRow("WMA: channels only") << "WMA" << QStringList{"44100 (Stereo)", " (Stereo)"} << ListStatus::Red;
    QTest::newRow("WMA: empty") << "WMA" << QStringList{"44100 (Stereo)", ""} << ListStatus::Red;
    QTest::newRow("WMA: zero rate") << "WMA" << QStringList{"0 (Mono)", "44100 (Stereo)"} << ListStatus::Red;
    QTest::newRow("WMA: text") << "WMA" << QStringList{"fast (Stereo)", "44100 (Stereo)"} << ListStatus::Red;
    QTest::newRow("WMA: three readable") << "WMA" << QStringList(3, "8000 (Mono)") << ListStatus::Green;
    QTest::newRow("WMV: two sizes") << "WMV" << QStringList{"640x480", "320x240"} << ListStatus::Green;
    QTest::newRow("WMV: no picture") << "WMV" << QStringList{"640x480", "0x0"} << ListStatus::Red;
    // Width and height must both be above 0.
    QTest::newRow("WMV: no height") << "WMV" << QStringList{"640x480", "640x0"} << ListStatus::Red;
    QTest::newRow("WMV: empty") << "WMV" << QStringList{"640x480", ""} << ListStatus::Red;
    QTest::newRow("WMV: one item") << "WMV" << QStringList{"640x480"} << ListStatus::Red;
}

void TestListStatus::statusFromCells()
{
    QFETCH(QString, type);
    QFETCH(QStringList, streams);
    QFETCH(ListStatus, status);
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    // The stream is described by a different column for each list type: rate and channels for
    // sound, picture size for video.
    const int column = list.columnIndex(type == QLatin1String("WMA") ? Column::Hertz : Column::VideoSize);
    std::vector<QStringList> items;
    for (const QString &stream : streams) {
        QStringList cells(list.columns().size());
        cells[MediaList::kCodecColumn] = type;
        cells[column] = stream;
        items.push_back(cells);
    }
    list.setItems(items);
    RefreshListTotals(context);
    QCOMPARE(list.status(), status);
    // A cell changed in place counts as well.
    if (status == ListStatus::Green) {
        // Emptying one cell must turn the light red even in the row with three readable items,
        // where two good ones remain.
        list.setCell(1, column, QString());
        RefreshListTotals(context);
        QCOMPARE(list.status(), ListStatus::Red);
    }
}

// No widgets are used, so an application object without a GUI will do; it still supplies the event
// loop for the waits above.
QTEST_GUILESS_MAIN(TestListStatus)
#include "tst_list_status.moc"
