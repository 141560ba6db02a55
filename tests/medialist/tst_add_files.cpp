/*
 * Runs the three ways of adding files (dialog, folder browser, drop) against a MediaList whose
 * platform services and progress display are fakes. A test queues the answers the fakes will give,
 * calls the command, lets the event loop run until the adding ends, and then reads list cells,
 * totals, progress and recorded requests. The onItem hook acts from inside a run, at a chosen
 * item, to cancel it, to add more or to replace the list. The media files are made once and
 * shared, while the settings file is removed before each test so that a remembered folder cannot
 * leak into the next.
 */
#include "required_tool.h"
#include "add_files.h"
#include "application_settings.h"
#include "change_list_type.h"
#include "file_adding.h"
#include "fake_adding_progress.h"
#include "fake_platform.h"
#include "list_context.h"
#include "list_file_commands.h"
#include "list_layout.h"
#include "media_fixtures.h"
#include "media_list.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// A list and its context wired to fakes; it can act when the n-th item of a run comes in, and
// counts yields (adding must not make any).
struct ListUnderTest
{
    // The context is filled before StartNewList is given it. The row counter is connected
    // afterwards, so inserted starts from 0 for the run under test. The lambdas hold this, so the
    // object must stay where it was built.
    explicit ListUnderTest(const QString &type)
    {
        context.list = &list;
        context.services = platform.services();
        context.progress = &progress;
        context.yield = [this] { ++yields; };
        StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
        QObject::connect(&list, &MediaList::rowsInserted, &list, [this] {
            ++inserted;
            if (onItem)
                onItem(inserted);
        });
    }
    // Waits until the adding run has ended.
    bool addingEnded() const
    {
        // qWaitFor runs the event loop, which the adding needs to go on, and gives false after 60
        // seconds; callers wrap it in QVERIFY so a stuck run fails the test. When nothing is being
        // added it returns at once.
        return QTest::qWaitFor([this] { return !IsAdding(context); }, 60000);
    }
    QStringList column(int column) const
    {
        QStringList cells;
        for (int pos = 1; pos <= list.count(); ++pos)
            cells << list.cell(pos, column);
        return cells;
    }
    // Marks the totals so a test can see whether they were refreshed.
    void staleTotals()
    {
        // A refresh writes numbers and a colour, so text that still reads stale, or a status of
        // None, proves that none took place.
        list.setTotals(QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"));
        list.setStatus(ListStatus::None);
    }

    MediaList list;
    FakePlatform platform;
    FakeAddingProgress progress;
    ListContext context;
    int yields = 0;
    int inserted = 0;
    std::function<void(int)> onItem;
};

class TestAddFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void threeFilesInDialogOrder();
    void singleFileHasNoYield();
    void cancelledDialogChangesNothing();
    void dialogRemembersFolder();
    void dialogFilterOfListType_data();
    void dialogFilterOfListType();
    void directoryAddsMatchingFilesInNameOrder_data();
    void directoryAddsMatchingFilesInNameOrder();
    void directoryWithoutMatchesStillRefreshes_data();
    void directoryWithoutMatchesStillRefreshes();
    void dropAddsTextFileAndFolder();
    void sameFileTwiceIsListedTwice();
    void cancelKeepsFilesReadSoFar_data();
    void cancelKeepsFilesReadSoFar();
    void addingWhileAddingJoinsTheEnd();
    void windowStaysLiveWhileAdding();
    void replacingTheListEndsTheAdd_data();
    void replacingTheListEndsTheAdd();
    void droppedPathsFromUriList();

private:
    QStringList tenFiles() const;

    QTemporaryDir dir_;
    QTemporaryDir settings_;
    MediaFixtures media_;
    QString mixed_;   // a folder with mixed-case names, hidden files and a subfolder
};

void TestAddFiles::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    QVERIFY(dir_.isValid() && settings_.isValid());
    QVERIFY(media_.make(dir_.path()));

    mixed_ = dir_.path() + QStringLiteral("/mixed");
    QDir root(dir_.path());
    QVERIFY(root.mkpath(QStringLiteral("mixed/sub")));
    // A folder whose name matches a pattern: it must not be taken for a file.
    QVERIFY(root.mkpath(QStringLiteral("mixed/folder.wma")));
    // Names chosen to test the patterns: extensions in mixed case, a hidden file, one in a
    // subfolder, one called wma without a dot, and a text file. The paths are relative to mixed,
    // and QFile::copy makes no folders, so sub has to exist by now.
    const QList<QPair<QString, QString>> copies = {
        {media_.wav, QStringLiteral("B.WAV")},      {media_.wma, QStringLiteral("a.wma")},
        {media_.mp3, QStringLiteral("c.Mp3")},      {media_.wma, QStringLiteral(".hidden.wma")},
        {media_.text, QStringLiteral("notes.txt")}, {media_.wma, QStringLiteral("sub/inner.wma")},
        {media_.wmv, QStringLiteral("Movie.WMV")},  {media_.mpg, QStringLiteral("clip.mpeg")},
        {media_.mpg, QStringLiteral("Another.MPG")}, {media_.wma, QStringLiteral("wma")},
        // Kinds of file today's collections hold (the content does not matter to the patterns).
        {media_.wav, QStringLiteral("d.Flac")},     {media_.mpg, QStringLiteral("Phone.mp4")},
        {media_.mpg, QStringLiteral("cam.MTS")},    {media_.wav, QStringLiteral("e.m4b")},
    };
    for (const auto &copy : copies)
        QVERIFY(QFile::copy(copy.first, mixed_ + QLatin1Char('/') + copy.second));
    QVERIFY(root.mkpath(QStringLiteral("nothing")));
    QVERIFY(QFile::copy(media_.text, dir_.path() + QStringLiteral("/nothing/readme.txt")));
}

// QTest calls this before each test function and each data row. Setting the path first makes the
// removal hit the temporary folder's file; with that gone, no remembered folder is carried over
// from an earlier test.
void TestAddFiles::init()
{
    SetApplicationSettingsPath(settings_.path());
    QFile::remove(SettingsFilePath());
}

QStringList TestAddFiles::tenFiles() const
{
    QStringList paths;
    // Even places get the WAV and odd ones the MP3, so five entries name each file; this relies on
    // repeated paths being listed again.
    for (int i = 0; i < 10; ++i)
        paths << (i % 2 ? media_.mp3 : media_.wav);
    return paths;
}

void TestAddFiles::threeFilesInDialogOrder()
{
    ListUnderTest t(QStringLiteral("WMA"));
    // The outer list holds one answer per dialog, the inner one the files chosen in it. Their
    // order is not alphabetical, which shows that the run does not sort them.
    t.platform.fileDialogs.openAnswers = {{media_.wav, media_.wma, media_.mp3}};
    AddFilesFromDialog(t.context);
    QVERIFY(t.addingEnded());

    QCOMPARE(t.column(MediaList::kFilepathColumn), (QStringList{media_.wav, media_.wma, media_.mp3}));
    QCOMPARE(t.column(4), (QStringList{"WAV", "WMA", "MP3"}));
    const FileDialogRequest &request = t.platform.fileDialogs.openRequests.constFirst();
    QCOMPARE(request.title, QStringLiteral("Add File(s)"));
    QVERIFY(request.multiSelect);
    QCOMPARE(request.initialFolder, QString());
    QCOMPARE(t.progress.texts, QStringList{QStringLiteral("Adding Files...")});
    QCOMPARE(t.progress.max, 3);
    QCOMPARE(t.progress.value, 3);
    QVERIFY(!t.progress.visible);
    QCOMPARE(t.yields, 0);
    QCOMPARE(t.list.countText(), QStringLiteral("3"));
    // Three files of 3 seconds add up to 9, which needs all of them to have been read before the
    // totals are made.
    QCOMPARE(t.list.durationText(), QStringLiteral("00:00:09"));
    QCOMPARE(t.list.status(), ListStatus::Green);
}

void TestAddFiles::singleFileHasNoYield()
{
    ListUnderTest t(QStringLiteral("WMA"));
    t.platform.fileDialogs.openAnswers = {{media_.mp3}};
    t.staleTotals();
    // No wait follows: a single file is read within the call, so the checks below may come at
    // once.
    AddFilesFromDialog(t.context);

    QCOMPARE(t.column(MediaList::kFilepathColumn), QStringList{media_.mp3});
    QCOMPARE(t.progress.texts, QStringList{QStringLiteral("Adding File...")});
    QCOMPARE(t.progress.max, 1);
    QCOMPARE(t.progress.values, QList<int>{1});
    QVERIFY(!t.progress.visible);
    QCOMPARE(t.yields, 0);
    QCOMPARE(t.list.countText(), QStringLiteral("1"));
    QCOMPARE(t.list.status(), ListStatus::Red);
}

void TestAddFiles::cancelledDialogChangesNothing()
{
    ListUnderTest t(QStringLiteral("WMA"));
    t.list.appendItem(QStringList{QStringLiteral("kept.wma")});
    t.staleTotals();
    // No answer is queued, which the fake dialog treats as Cancel. A cancelled dialog leaves even
    // the stale totals alone, unlike a cancelled folder browser, after which they are refreshed.
    AddFilesFromDialog(t.context);

    QCOMPARE(t.platform.fileDialogs.openRequests.size(), 1);
    QCOMPARE(t.list.count(), 1);
    QCOMPARE(t.list.countText(), QStringLiteral("stale"));
    QCOMPARE(t.list.status(), ListStatus::None);
    QVERIFY(t.progress.texts.isEmpty());
    QVERIFY(!IsAdding(t.context));
    QVERIFY(!QFile::exists(SettingsFilePath()));
}

void TestAddFiles::dialogRemembersFolder()
{
    ListUnderTest t(QStringLiteral("WMA"));
    const QString folder = dir_.path() + QLatin1Char('/');
    t.platform.fileDialogs.openAnswers = {{media_.wma, media_.mp3}, {media_.wav}, {}};
    AddFilesFromDialog(t.context);
    QVERIFY(t.addingEnded());
    QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("AddFiles")), folder);

    AddFilesFromDialog(t.context);
    QCOMPARE(t.platform.fileDialogs.openRequests.at(1).initialFolder, folder);

    // A file from another folder moves the remembered folder there.
    t.platform.fileDialogs.openAnswers = {{mixed_ + QStringLiteral("/a.wma")}, {}};
    // The first of these calls adds from the other folder; the second is cancelled and serves only
    // to record where the dialog opens, as request 3 counted from 0.
    AddFilesFromDialog(t.context);
    AddFilesFromDialog(t.context);
    QCOMPARE(t.platform.fileDialogs.openRequests.at(3).initialFolder, mixed_ + QLatin1Char('/'));
    QCOMPARE(t.list.count(), 4);

    // Files from the folder the dialog opened in write nothing: the hand-made spacing stays.
    const QByteArray handMade = "[Commondialog]\nAddFiles = " + folder.toUtf8() + "\n";
    QFile settings(SettingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(handMade);
    settings.close();
    t.platform.fileDialogs.openAnswers = {{media_.wma, media_.wav}};
    AddFilesFromDialog(t.context);
    QVERIFY(t.addingEnded());
    QCOMPARE(t.platform.fileDialogs.openRequests.at(4).initialFolder, folder);
    QCOMPARE(t.list.count(), 6);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // Compared byte by byte: a rewrite of the same value could still change the spaces around the
    // equals sign.
    QCOMPARE(settings.readAll(), handMade);
}

// The filter is a run of label and pattern pairs with bars between them; inside one entry the
// patterns are separated by semicolons. The all-supported entry repeats its patterns in the label,
// so a new file kind changes this text in three places.
void TestAddFiles::dialogFilterOfListType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("filter");
    // Every file the list takes first, then one entry per kind.
    QTest::newRow("WMA") << "WMA"
                         << "All Supported Files (*.wma;*.mp3;*.wav;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.m4b;*.aac;*.aif;*.aiff;*.mka)|*.wma;*.mp3;*.wav;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.m4b;*.aac;*.aif;*.aiff;*.mka|"
                            "WMA Files|*.wma|MP3 Files|*.mp3|WAV Files|*.wav|FLAC Files|*.flac|Ogg Vorbis Files|*.ogg;*.oga|"
                            "Opus Files|*.opus|AAC and ALAC Files|*.m4a;*.m4b;*.aac|AIFF Files|*.aif;*.aiff|"
                            "Matroska Audio Files|*.mka|All Files (*.*)|*.*";
    QTest::newRow("WMV") << "WMV"
                         << "All Supported Files (*.wmv;*.mpg;*.mpeg;*.mp4;*.m4v;*.mkv;*.webm;*.mov;*.avi;*.ts;*.m2ts;*.mts;*.3gp;*.asf)|*.wmv;*.mpg;*.mpeg;*.mp4;*.m4v;*.mkv;*.webm;*.mov;*.avi;*.ts;*.m2ts;*.mts;*.3gp;*.asf|"
                            "WMV Files|*.wmv|MPEG Files|*.mpg;*.mpeg|MP4 Files|*.mp4;*.m4v|Matroska and WebM Files|*.mkv;*.webm|"
                            "QuickTime Files|*.mov|AVI Files|*.avi|MPEG Transport Stream Files|*.ts;*.m2ts;*.mts|"
                            "3GP Files|*.3gp|ASF Files|*.asf|All Files (*.*)|*.*";
}

void TestAddFiles::dialogFilterOfListType()
{
    QFETCH(QString, type);
    QFETCH(QString, filter);
    ListUnderTest t(type);
    AddFilesFromDialog(t.context);
    QCOMPARE(t.platform.fileDialogs.openRequests.constFirst().filter, filter);
    // The dialog opens on every type the list takes.
    const QString selected = t.platform.fileDialogs.openRequests.constFirst().selectedFilter;
    QVERIFY(selected.startsWith("All Supported Files ("));
    QVERIFY(filter.contains(selected + "|"));
}

// The expected order ignores case: a.wma stands before B.WAV, though a plain byte order would put
// B first. Left out are .hidden.wma, the file in sub, the folder named folder.wma and the file
// named just wma.
void TestAddFiles::directoryAddsMatchingFilesInNameOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("WMA") << "WMA" << "Browse for a directory...\nSupported Filetypes: *.wma;*.mp3;*.wav;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.m4b;*.aac;*.aif;*.aiff;*.mka"
                         << QStringList{"a.wma", "B.WAV", "c.Mp3", "d.Flac", "e.m4b"};
    QTest::newRow("WMV") << "WMV" << "Browse for a directory...\nSupported Filetypes: *.wmv;*.mpg;*.mpeg;*.mp4;*.m4v;*.mkv;*.webm;*.mov;*.avi;*.ts;*.m2ts;*.mts;*.3gp;*.asf"
                         << QStringList{"Another.MPG", "cam.MTS", "clip.mpeg", "Movie.WMV", "Phone.mp4"};
}

void TestAddFiles::directoryAddsMatchingFilesInNameOrder()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    ListUnderTest t(type);
    t.platform.folderBrowser.answers = {mixed_};
    AddFilesFromDirectory(t.context);
    QVERIFY(t.addingEnded());

    QCOMPARE(t.platform.folderBrowser.titles, QStringList{title});
    QCOMPARE(t.column(0), names);
    QStringList paths;
    for (const QString &name : names)
        paths << mixed_ + QLatin1Char('/') + name;
    QCOMPARE(t.column(MediaList::kFilepathColumn), paths);
    QCOMPARE(t.progress.max, names.size());
    QVERIFY(!t.progress.visible);
    QCOMPARE(t.list.countText(), QString::number(names.size()));
    QVERIFY(!QFile::exists(SettingsFilePath()));
}

void TestAddFiles::directoryWithoutMatchesStillRefreshes_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("no matching file") << QStringList{dir_.path() + QStringLiteral("/nothing")};
    QTest::newRow("browse cancelled") << QStringList();
}

void TestAddFiles::directoryWithoutMatchesStillRefreshes()
{
    QFETCH(QStringList, answers);
    ListUnderTest t(QStringLiteral("WMA"));
    t.platform.folderBrowser.answers = answers;
    t.staleTotals();
    // There is nothing to read, so the totals must be refreshed before the call returns. An empty
    // answers list means Cancel, and that path refreshes too.
    AddFilesFromDirectory(t.context);
    QCOMPARE(t.list.count(), 0);
    QVERIFY(t.progress.texts.isEmpty());
    QCOMPARE(t.list.countText(), QStringLiteral("0"));
    QCOMPARE(t.list.status(), ListStatus::Red);
}

void TestAddFiles::dropAddsTextFileAndFolder()
{
    ListUnderTest t(QStringLiteral("WMA"));
    const QString textFile = mixed_ + QStringLiteral("/notes.txt");
    const QString folder = mixed_ + QStringLiteral("/sub");
    // Dropped paths are taken as given: the patterns do not filter out the text file, and the
    // folder becomes one item instead of being searched.
    AddDroppedFiles(t.context, {textFile, folder});
    QVERIFY(t.addingEnded());

    QCOMPARE(t.column(MediaList::kFilepathColumn), (QStringList{textFile, folder}));
    QCOMPARE(t.column(0), (QStringList{"notes.txt", "sub"}));
    QCOMPARE(t.column(4), (QStringList{"TXT", ""}));
    QCOMPARE(t.progress.texts, QStringList{QStringLiteral("Adding Files...")});
    QCOMPARE(t.list.countText(), QStringLiteral("2"));
    QCOMPARE(t.list.status(), ListStatus::Red);
}

void TestAddFiles::sameFileTwiceIsListedTwice()
{
    ListUnderTest t(QStringLiteral("WMA"));
    // Two equal paths must give two rows; duplicates are not merged, which tenFiles depends on.
    AddDroppedFiles(t.context, {media_.wma, media_.wma});
    QVERIFY(t.addingEnded());
    QCOMPARE(t.column(MediaList::kFilepathColumn), (QStringList{media_.wma, media_.wma}));
    QCOMPARE(t.list.status(), ListStatus::Green);
}

void TestAddFiles::cancelKeepsFilesReadSoFar_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("drop") << "drop";
    QTest::newRow("directory") << "directory";
}

void TestAddFiles::replacingTheListEndsTheAdd_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("new list") << "new list";
    QTest::newRow("open list") << "open list";
    QTest::newRow("change type") << "change type";
}

// The list is replaced from inside the third rowsInserted signal, while the run still has seven
// files to go. The run has to end itself there, or the remaining files would land in the new list.
void TestAddFiles::replacingTheListEndsTheAdd()
{
    QFETCH(QString, how);
    ListUnderTest t(QStringLiteral("WMA"));
    QTemporaryDir lists;
    const QString listFile = lists.filePath("other.swl");
    QFile file(listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty list of the other type, so opening it inserts no rows and inserted stays a count of
    // added files alone.
    file.write("SWL List v1.0\r\n<WMV>\r\n");
    file.close();
    // When the third of ten dropped files has come in, the user replaces the list.
    t.onItem = [&](int n) {
        if (n != 3)
            return;
        if (how == QLatin1String("new list")) {
            StartNewList(t.context, ListType::Video);
        } else if (how == QLatin1String("open list")) {
            t.platform.fileDialogs.openAnswers = {{listFile}};
            OpenListFile(t.context);
        } else {
            t.platform.messages.answers = {MessageAnswer::No};
            ChangeListType(t.context);
        }
    };
    AddDroppedFiles(t.context, tenFiles());
    QVERIFY(t.addingEnded());
    QCOMPARE(t.inserted, 3);
    // None of the files still to come went into the new list.
    QCOMPARE(t.list.listTypeText(), QStringLiteral("WMV"));
    QCOMPARE(t.list.count(), 0);
    QVERIFY(!t.progress.visible);
}

void TestAddFiles::cancelKeepsFilesReadSoFar()
{
    QFETCH(QString, how);
    ListUnderTest t(QStringLiteral("WMA"));
    // The "(Cancel)" link, clicked when the fourth file has come in (a drop used to ignore it).
    t.onItem = [&t](int n) {
        // The hook runs when the fourth row is already in, so that file stays and the fifth is the
        // first one not added.
        if (n == 4)
            StopAdding(t.context);
    };
    t.staleTotals();
    QTemporaryDir ten; // read while the run goes on, after the command has returned
    if (how == QLatin1String("dialog")) {
        t.platform.fileDialogs.openAnswers = {tenFiles()};
        AddFilesFromDialog(t.context);
    } else if (how == QLatin1String("drop")) {
        AddDroppedFiles(t.context, tenFiles());
    } else {
        for (int i = 0; i < 10; ++i)
            QVERIFY(QFile::copy(media_.mp3, ten.path() + QStringLiteral("/%1.mp3").arg(i)));
        t.platform.folderBrowser.answers = {ten.path()};
        AddFilesFromDirectory(t.context);
    }
    QVERIFY(t.addingEnded());
    QCOMPARE(t.list.count(), 4);
    QVERIFY(!t.progress.visible);
    QCOMPARE(t.progress.value, 4);
    QCOMPARE(t.list.countText(), QStringLiteral("4"));
    // The file being added at the moment of the cancel must be complete, down to its duration
    // cell.
    QCOMPARE(t.list.cell(4, 10), QStringLiteral("3 seconds"));
}

void TestAddFiles::addingWhileAddingJoinsTheEnd()
{
    ListUnderTest t(QStringLiteral("WMA"));
    // A drop arrives when the first file of a dialog run has come in: its files follow the
    // dialog's (they used to be added in the middle, inside the first run's yield).
    t.onItem = [this, &t](int n) {
        // Limited to the first row, since the dropped files raise the same signal and would
        // otherwise add more files without end.
        if (n == 1)
            AddDroppedFiles(t.context, {media_.wma, media_.wma});
    };
    t.platform.fileDialogs.openAnswers = {{media_.wav, media_.mp3, media_.wav}};
    AddFilesFromDialog(t.context);
    QVERIFY(t.addingEnded());
    QCOMPARE(t.column(4), (QStringList{"WAV", "MP3", "WAV", "WMA", "WMA"}));
    // The running count of 3 grows by the 2 that joined, so one progress display covers both.
    QCOMPARE(t.progress.max, 5);
    QVERIFY(!t.progress.visible);
    QCOMPARE(t.list.countText(), QStringLiteral("5"));
}

// Adding runs no event loop of its own: the call returns at once, the items come in while the
// caller's event loop runs, and no command runs inside another's yield.
void TestAddFiles::windowStaysLiveWhileAdding()
{
    ListUnderTest t(QStringLiteral("WMA"));
    AddDroppedFiles(t.context, tenFiles());
    // Checked straight after the call, before the test runs any event loop, so the work must still
    // be pending. The count may be above 0, as the call may add some itself, but not the full 10.
    QVERIFY(IsAdding(t.context));
    QVERIFY(t.progress.visible);
    QVERIFY(t.list.count() < 10);
    QVERIFY(t.addingEnded());
    QCOMPARE(t.list.count(), 10);
    QCOMPARE(t.yields, 0);
    QCOMPARE(t.list.countText(), QStringLiteral("10"));
}

void TestAddFiles::droppedPathsFromUriList()
{
    QMimeData data;
    // The b file comes before the a file to show that the order of the drop is kept. The web
    // address is left out, %20 is decoded to a space and the folder loses its final slash.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/b.wma")), QUrl(QStringLiteral("https://example.org/a.mp3")),
                  QUrl(QStringLiteral("file:///music/Live%20Set/")), QUrl::fromLocalFile(QStringLiteral("/music/a.wma"))});
    QCOMPARE(DroppedPaths(&data), (QStringList{"/music/b.wma", "/music/Live Set", "/music/a.wma"}));
    QMimeData plain;
    plain.setText(QStringLiteral("just text"));
    QVERIFY(DroppedPaths(&plain).isEmpty());
}

QTEST_GUILESS_MAIN(TestAddFiles)
#include "tst_add_files.moc"
