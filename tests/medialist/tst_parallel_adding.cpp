/*
 * Fills a media list by drop, dialog and directory with several reading threads, and checks that
 * its rows stand in path order with the cells that reading each file on this thread gives. The
 * fixtures are made once and shared, while the settings are cleared before each data row and every
 * row builds its own list and context. Adding goes on after the call that starts it returns, so
 * both tests run the event loop until IsAdding() is false before they look at the list. The second
 * test stops the adding from inside the list's own rowsInserted signal.
 */
#include "required_tool.h"
#include "add_files.h"
#include "file_adding.h"
#include "application_settings.h"
#include "fake_adding_progress.h"
#include "fake_platform.h"
#include "list_context.h"
#include "list_layout.h"
#include "media_fixtures.h"
#include "media_list.h"
#include "media_property_reader.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A list with fake desktop services and progress, whose adds read on the given number of threads.
struct AddingSetup {
    explicit AddingSetup(int threads)
    {
        // The context points at its neighbours in this struct, so it is declared after them and
        // destroyed before them. A copy of an AddingSetup would still point into the first one.
        context.list = &list;
        context.services = platform.services();
        context.progress = &progress;
        context.readingThreads = threads;
    }
    MediaList list;
    FakePlatform platform;
    FakeAddingProgress progress;
    ListContext context;
};

} // namespace

// Multi-file adds read their files on several threads; the list must come out as if they had
// been read one after the other on this thread.
class TestParallelAdding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cellsInOrderAndAsReadOnOneThread_data();
    void cellsInOrderAndAsReadOnOneThread();
    void cancelAddsNothingAfterIt_data();
    void cancelAddsNothingAfterIt();

private:
    // Every kind of file a run meets, several times over so that workers overtake each other.
    QStringList mixedPaths() const;
    // Path of the first 700 bytes of the WMA fixture, written by initTestCase().
    QString damaged_;
    // A path in dir_ at which no file is ever made.
    QString missing_;
    QTemporaryDir dir_;
    QTemporaryDir settings_;
    MediaFixtures media_;
};

void TestParallelAdding::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    QVERIFY(dir_.isValid() && settings_.isValid());
    QVERIFY(media_.make(dir_.path()));
    // A WMA file cut off in the middle of its header.
    QFile whole(media_.wma);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    damaged_ = dir_.filePath(QStringLiteral("cut.wma"));
    QFile cut(damaged_);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Comparing with 700 also catches a fixture shorter than that, since read() would then return
    // fewer bytes and the copy would not be a cut one.
    QVERIFY(cut.write(whole.read(700)) == 700);
    missing_ = dir_.filePath(QStringLiteral("gone.mp3"));
}

void TestParallelAdding::init()
{
    // The path is set before SettingsFilePath() is asked for it. Removing the file keeps what one
    // data row saved from reaching the next.
    SetApplicationSettingsPath(settings_.path());
    QFile::remove(SettingsFilePath());
}

QStringList TestParallelAdding::mixedPaths() const
{
    // The first entry has to be a readable file, because the duration of row 1 is checked later.
    // The strides in the loop below also depend on there being ten entries.
    const QStringList once = {media_.wma, media_.mp3,  missing_,   media_.wav, damaged_, media_.wmv,
                              media_.mpg, media_.text, media_.empty, dir_.path()};
    QStringList paths;
    // Round 0 takes the entries as they stand and round 2 takes them as 2, 5, 8, 1 and so on, each
    // once. Rounds 1 and 3 step by 2 and 4, which share a factor with ten, so they take the five
    // odd entries twice: round 1 gives 1, 3, 5, 7, 9 and again 1, 3, 5, 7, 9. The result is 40
    // paths with repeats, and each repeat must get a row of its own.
    for (int round = 0; round < 4; ++round) {
        // A different order each round, so a slow file meets other neighbours.
        for (int i = 0; i < once.size(); ++i)
            paths << once.at((i * (round + 1) + round) % once.size());
    }
    return paths;
}

void TestParallelAdding::cellsInOrderAndAsReadOnOneThread_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("threads");
    for (const char *type : {"WMA", "WMV"}) {
        // A thread count of 0 leaves the number to the code under test.
        QTest::addRow("%s drop, one per core", type) << type << "drop" << 0;
        QTest::addRow("%s drop, 4 threads", type) << type << "drop" << 4;
        QTest::addRow("%s dialog, 3 threads", type) << type << "dialog" << 3;
        QTest::addRow("%s directory, 4 threads", type) << type << "directory" << 4;
    }
}

void TestParallelAdding::cellsInOrderAndAsReadOnOneThread()
{
    QFETCH(QString, type);
    QFETCH(QString, how);
    QFETCH(int, threads);
    AddingSetup setup(threads);
    MediaList &list = setup.list;
    FakePlatform &platform = setup.platform;
    FakeAddingProgress &progress = setup.progress;
    ListContext &context = setup.context;
    int yields = 0;
    // The hook only counts. The comparison with 0 further down fails if starting the list or
    // adding to it calls the hook even once.
    context.yield = [&yields] { ++yields; };
    StartNewList(context, ListTypeFromName(type).value_or(ListType::None));

    QStringList paths = mixedPaths();
    QTemporaryDir folder;
    if (how == QLatin1String("drop")) {
        AddDroppedFiles(context, paths);
    } else if (how == QLatin1String("dialog")) {
        // The answer is set before the call because the fake dialog has no user to wait for.
        platform.fileDialogs.openAnswers = {paths};
        AddFilesFromDialog(context);
    } else {
        // A folder of the list type's files, the damaged one among them, in name order.
        const QStringList sources = type == QLatin1String("WMA")
                                        ? QStringList{media_.wma, media_.mp3, media_.wav, damaged_, media_.empty}
                                        : QStringList{media_.wmv, media_.mpg, media_.wma};
        // Runs parallel to sources: entry k is the suffix given to the copy of source k, so both
        // lists must keep the same length. File 7 of a WMA run has k = 2 and becomes f07.wav.
        const QStringList suffixes = type == QLatin1String("WMA") ? QStringList{"wma", "mp3", "wav", "wma", "mp3"}
                                                                  : QStringList{"wmv", "mpg", "mpeg"};
        paths.clear();
        for (int i = 0; i < 30; ++i) {
            const int k = i % static_cast<int>(sources.size());
            // Two digits with a leading zero make name order equal number order. Without the zero,
            // f10 would sort before f2 and the rows would not match paths.
            const QString path = folder.filePath(QStringLiteral("f%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(suffixes.at(k)));
            QVERIFY(QFile::copy(sources.at(k), path));
            paths << path;
        }
        platform.folderBrowser.answers = {folder.path()};
        AddFilesFromDirectory(context);
    }

    QTRY_VERIFY_WITH_TIMEOUT(!IsAdding(context), 60000);
    QCOMPARE(list.count(), paths.size());
    QCOMPARE(yields, 0);
    QCOMPARE(progress.value, static_cast<int>(paths.size()));
    QVERIFY(!progress.visible);
    // List positions start at 1 and paths at 0, hence the pos - 1.
    for (int pos = 1; pos <= list.count(); ++pos) {
        const MediaItem expected = ReadMediaItem(ListTypeFromName(type).value_or(ListType::None), paths.at(pos - 1));
        QStringList expectedCells;
        for (int column = 0; column < list.columns().size(); ++column)
            expectedCells << CellText(expected, *list.columnAt(column));
        QCOMPARE(list.item(pos), expectedCells);
    }
    // The table really holds what it claims: readable files, a damaged one and a missing one.
    const int durationColumn = list.columnIndex(Column::Duration);
    QVERIFY(list.cell(1, durationColumn).endsWith(QStringLiteral(" seconds")));
    // Drop and dialog runs first meet missing_ at index 2, so row 3 is looked at. A directory run
    // holds only files that exist.
    if (how != QLatin1String("directory"))
        QCOMPARE(list.cell(static_cast<int>(paths.indexOf(missing_)) + 1, 2), QString());
}

void TestParallelAdding::cancelAddsNothingAfterIt_data()
{
    QTest::addColumn<QString>("how");
    // cancelAt is both the row count at which the adding is stopped and the count the list must
    // still have at the end.
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("drop, first file, 4 threads") << "drop" << 4 << 1;
    QTest::newRow("drop, seventh file, 2 threads") << "drop" << 2 << 7;
    QTest::newRow("dialog, fifth file, 4 threads") << "dialog" << 4 << 5;
    QTest::newRow("directory, twelfth file, 3 threads") << "directory" << 3 << 12;
}

void TestParallelAdding::cancelAddsNothingAfterIt()
{
    QFETCH(QString, how);
    QFETCH(int, threads);
    QFETCH(int, cancelAt);
    AddingSetup setup(threads);
    MediaList &list = setup.list;
    FakePlatform &platform = setup.platform;
    FakeAddingProgress &progress = setup.progress;
    ListContext &context = setup.context;
    // The "(Cancel)" link, clicked when the file cancelAt has come in.
    QObject::connect(&list, &MediaList::rowsInserted, &list, [&] {
        // Equality relies on rows coming in one at a time; an insert of several rows could jump
        // past cancelAt and nothing would be stopped. StopAdding() is called here while the insert
        // is still being announced.
        if (list.count() == cancelAt)
            StopAdding(context);
    });
    StartNewList(context, ListType::Audio);

    QTemporaryDir folder;
    QStringList paths;
    // Forty files are well beyond the highest cancelAt of 12, so there is always more to read when
    // the stop comes. Even numbers are WMA and odd ones MP3, as in t00.wma and t01.mp3, and the
    // padded names keep a directory run in the order of paths.
    for (int i = 0; i < 40; ++i) {
        const QString path = folder.filePath(QStringLiteral("t%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "mp3" : "wma"));
        QVERIFY(QFile::copy(i % 2 ? media_.mp3 : media_.wma, path));
        paths << path;
    }
    if (how == QLatin1String("drop")) {
        AddDroppedFiles(context, paths);
    } else if (how == QLatin1String("dialog")) {
        platform.fileDialogs.openAnswers = {paths};
        AddFilesFromDialog(context);
    } else {
        platform.folderBrowser.answers = {folder.path()};
        AddFilesFromDirectory(context);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!IsAdding(context), 60000);
    // Nothing the workers had read ahead comes in after the cancel.
    QCoreApplication::processEvents();
    QCOMPARE(list.count(), cancelAt);
    QCOMPARE(progress.value, cancelAt);
    QVERIFY(!progress.visible);
    QCOMPARE(list.countText(), QString::number(cancelAt));
    for (int pos = 1; pos <= cancelAt; ++pos) {
        QCOMPARE(list.filepath(pos), paths.at(pos - 1));
        // Both fixtures last 3 seconds, so the same text holds for even and odd rows.
        QCOMPARE(list.cell(pos, Column::Duration), QStringLiteral("3 seconds"));
    }
}

QTEST_GUILESS_MAIN(TestParallelAdding)
#include "tst_parallel_adding.moc"
