/*
 * Exercises saving, opening and titling of list files on a MediaList, with fake dialogs, messages
 * and view. A typical test builds a Fixture, queues dialog answers, calls SaveListFile or
 * OpenListFile on its context, then checks the list, the bytes on disk, the messages and the
 * remembered folder. A dialog with no queued answer counts as cancelled. The settings path is
 * global and the shared file folder lasts for the whole run; init() removes just the settings
 * file, so tests that count folder entries create a directory of their own.
 */
#include "application_settings.h"
#include "fake_list_view.h"
#include "fake_platform.h"
#include "full_disk.h"
#include "list_context.h"
#include "list_file_commands.h"
#include "list_layout.h"
#include "media_list.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bundles a list with the fakes and a context that points at them. The context holds the addresses
// of list and view, so it is declared after them and destroyed first. StartNewList() comes last in
// the constructor because it works on the context filled in above it; a type name that is not
// recognised starts a list of ListType::None.
struct Fixture
{
    MediaList list;
    FakePlatform platform;
    FakeListView view;
    ListContext context;

    explicit Fixture(const QString &type)
    {
        context.list = &list;
        context.services = platform.services();
        context.view = &view;
        context.yield = [] {};
        StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    }
};

// Builds a row of 13 cells, as many as a WMA list has columns. Tests rely on some positions,
// counted from 0: cell 3 is the path made from the name, cell 5 the artist, and cell 10 the 215
// seconds behind the expected total duration.
QStringList WmaItem(const QString &name, const QString &artist = QStringLiteral("Artist"))
{
    return {name,         QStringLiteral("4,711 KB"), QStringLiteral("05/03/2007 14:07:09"),
            "/music/" + name, QStringLiteral("WMA"),    artist,
            QStringLiteral("Title"), QStringLiteral("Album"), QStringLiteral("2007"),
            QStringLiteral("Pop"),   QStringLiteral("215 seconds"), QStringLiteral("128 kbps"),
            QStringLiteral("44100 (Stereo)")};
}

// A file that cannot be opened gives the same result as an empty one, so this is only telling when
// compared with bytes that are not empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed on return, so the code under test sees the complete bytes. A failed open
// leaves this helper alone; the test is marked as failed but by default goes on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// List positions run from 1 to count(), while the result is indexed from 0: position 1 ends up at
// index 0.
QList<QStringList> Items(const MediaList &list)
{
    QList<QStringList> items;
    for (int pos = 1; pos <= list.count(); ++pos)
        items << list.item(pos);
    return items;
}

} // namespace

class TestListFileCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir settings_;
    // Not emptied between tests, so each test uses file names of its own here. Rows of one test
    // may share a name, as each row writes the file anew.
    QTemporaryDir files_;

    QString file(const QString &name) const { return files_.filePath(name); }
    // The trailing slash belongs to the expected value, because remembered folders are stored with
    // it.
    QString folder() const { return files_.path() + u'/'; }

private slots:
    // Runs before each test and each data row. Deleting the settings file left by the previous run
    // lets a test take its absence as proof that no folder was stored.
    void init()
    {
        SetApplicationSettingsPath(settings_.path());
        QFile::remove(SettingsFilePath());
    }

    void saveAsksForUntitledListAndRemembersFolder()
    {
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        WriteSetting(QStringLiteral("Commondialog"), QStringLiteral("SaveList"), QStringLiteral("/elsewhere/"));
        f.platform.fileDialogs.saveAnswers << file(QStringLiteral("party"));

        // Starts with a value other than the expected one, here and in the tests below, so that a
        // call which forgets to set the outcome is caught.
        SaveOutcome outcome = SaveOutcome::Failed;
        // Typed without an extension: written as a list file.
        QCOMPARE(SaveListFile(f.context, false, &outcome), file(QStringLiteral("party.swl")));
        QCOMPARE(outcome, SaveOutcome::Saved);
        QCOMPARE(f.platform.fileDialogs.saveRequests.size(), 1);
        const FileDialogRequest request = f.platform.fileDialogs.saveRequests.constFirst();
        QCOMPARE(request.title, QStringLiteral("Save List"));
        QCOMPARE(request.filter, QStringLiteral("SWL Files|*.swl"));
        QCOMPARE(request.initialFolder, QStringLiteral("/elsewhere/"));
        // Spells out the file format: a header line, the type in angle brackets, then one line for
        // each item with its cells joined by bars. Each line ends with CR LF, the last one
        // included.
        QCOMPARE(ReadBytes(file(QStringLiteral("party.swl"))),
                 QByteArray("SWL List v1.0\r\n<WMA>\r\n") + WmaItem(QStringLiteral("a.wma")).join(u'|').toUtf8()
                     + "\r\n");
        QCOMPARE(f.list.listPath(), file(QStringLiteral("party.swl")));
        // Written through a temporary file, yet readable like any other new file.
        WriteBytes(file(QStringLiteral("plain")), "x");
        // The plain file shows which permissions a new file gets under the current umask, so no
        // fixed mode is assumed. Temporary files are commonly created for the owner alone, and
        // that would show up here as a difference.
        QCOMPARE(QFile::permissions(file(QStringLiteral("party.swl"))), QFile::permissions(file(QStringLiteral("plain"))));
        // The stored folder has moved from /elsewhere/, where the dialog started, to the folder of
        // the file that was chosen.
        QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("SaveList")), folder());
        QVERIFY(f.platform.messages.shown.isEmpty());
    }

    void saveCancelledChangesNothing()
    {
        Fixture f(QStringLiteral("WMV"));
        SaveOutcome outcome = SaveOutcome::Saved;
        // An empty result alone cannot tell a cancelled save from a failed one, since both return
        // it; the outcome makes the difference. Being cancelled also must not create a settings
        // file.
        QCOMPARE(SaveListFile(f.context, true, &outcome), QString());
        QCOMPARE(outcome, SaveOutcome::Cancelled);
        QCOMPARE(f.list.listPath(), QString());
        QVERIFY(!QFile::exists(SettingsFilePath()));
    }

    void plainSaveOfBoundListAsksNothing()
    {
        Fixture f(QStringLiteral("WMV"));
        const QString path = file(QStringLiteral("bound.swl"));
        WriteBytes(path, "old contents");
        f.list.setListPath(path);
        // With false, a list that has a path is written straight to it. No dialog opens, so there
        // is no folder to remember either.
        QCOMPARE(SaveListFile(f.context, false), path);
        QVERIFY(f.platform.fileDialogs.saveRequests.isEmpty());
        QCOMPARE(ReadBytes(path), QByteArray("SWL List v1.0\r\n<WMV>\r\n"));
        QVERIFY(!QFile::exists(SettingsFilePath()));

        // Save As asks even then, and replaces a chosen existing file without a question.
        const QString other = file(QStringLiteral("other.swl"));
        WriteBytes(other, "older contents");
        f.platform.fileDialogs.saveAnswers << other;
        QCOMPARE(SaveListFile(f.context, true), other);
        QCOMPARE(ReadBytes(other), QByteArray("SWL List v1.0\r\n<WMV>\r\n"));
        QCOMPARE(f.list.listPath(), other);
        QVERIFY(f.platform.messages.shown.isEmpty());
    }

    void saveFailureKeepsOldFileAndPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oldFileExists");
        // The parent folder is absent, so neither the list nor a temporary file beside it can be
        // created. This holds for root as well, whom a folder without write permission would not
        // stop.
        QTest::newRow("folder does not exist") << QStringLiteral("missing/list.swl") << false;
    }
    void saveFailureKeepsOldFileAndPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, oldFileExists);
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (oldFileExists)
            WriteBytes(path, "the old list");
        // Gives the list a path to lose: after the failed Save As it must still be bound to this
        // one and not to the chosen name. The file itself is never created, only its name is
        // compared.
        f.list.setListPath(file(QStringLiteral("before.swl")));

        f.platform.fileDialogs.saveAnswers << path;
        SaveOutcome outcome = SaveOutcome::Saved;
        QCOMPARE(SaveListFile(f.context, true, &outcome), QString());
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(f.list.listPath(), file(QStringLiteral("before.swl")));
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.constFirst().icon, MessageIcon::Exclamation);
        QVERIFY(f.platform.messages.lastText().contains(path));
        if (oldFileExists)
            QCOMPARE(ReadBytes(path), QByteArray("the old list"));
        else
            QVERIFY(!QFile::exists(path));
        // Nothing half-written is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), oldFileExists ? 1 : 0);
    }

    // A full disk used to replace the list with an empty file and report success.
    void saveOnAFullDiskKeepsTheOldList()
    {
        FullDisk disk(0);
        const QString path = disk.path(QStringLiteral("list.swl"));
        // Has to be written before fill() uses up the space, since afterwards even these 12 bytes
        // might not fit.
        WriteBytes(path, "the old list");
        Fixture f(QStringLiteral("WMA"));
        // Sixty lines of 129 or 131 bytes and 22 bytes for the two lines above them make nearly
        // 7,900 bytes, far more than the old file takes up.
        for (int n = 0; n < 60; ++n)
            f.list.appendItem(WmaItem(QStringLiteral("track %1.wma").arg(n)));
        f.list.setListPath(path);
        QVERIFY(disk.fill());

        SaveOutcome outcome = SaveOutcome::Saved;
        QCOMPARE(SaveListFile(f.context, false, &outcome), QString());
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QVERIFY2(f.platform.messages.lastText().startsWith(QStringLiteral("Unable to save the list to:\n") + path),
                 qPrintable(f.platform.messages.lastText()));
        // The old bytes show that the target was not emptied before the write failed, and the next
        // check that no partial file stays behind to take up space.
        QCOMPARE(ReadBytes(path), QByteArray("the old list"));
        QCOMPARE(QFileInfo(path).dir().entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A name typed without an extension gets ".swl", or Open List would not show the file.
    void saveAddsTheListFileExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "mix" << "mix.swl";
        // The typed dot is used as the one before the extension, so the result is not "mix..swl".
        QTest::newRow("a final dot") << "mix." << "mix.swl";
        // A leading dot makes the name hidden and does not count as the start of an extension, so
        // ".swl" is still added.
        QTest::newRow("hidden name") << ".mix" << ".mix.swl";
        QTest::newRow("list extension") << "mix.swl" << "mix.swl";
        QTest::newRow("capitals") << "MIX.SWL" << "MIX.SWL";
        // An extension that is already there stays, even one that Open List does not filter for.
        // The row above shows that the list extension is recognised in capitals and not doubled to
        // "MIX.SWL.swl".
        QTest::newRow("another extension") << "mix.txt" << "mix.txt";
    }
    void saveAddsTheListFileExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        QTemporaryDir dir;
        f.platform.fileDialogs.saveAnswers << dir.filePath(typed);
        QCOMPARE(SaveListFile(f.context, true), dir.filePath(written));
        QCOMPARE(f.list.listPath(), dir.filePath(written));
        // Without the Hidden flag ".mix.swl" would not be listed. The exact match also shows that
        // neither a file under the typed name nor a temporary one is left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    }

    // The new file beside the old one takes a shortened name, so a name at the length limit saves.
    void saveAtTheNameLengthLimit()
    {
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        QTemporaryDir dir;
        // 251 letters and the 4 characters of ".swl" make 255 bytes, the limit for one name on
        // common Linux file systems. A temporary name formed by appending to the full name would
        // be too long to create.
        const QString path = dir.filePath(QString(251, u'n') + ".swl");
        WriteBytes(path, "the old list");
        f.list.setListPath(path);
        SaveOutcome outcome = SaveOutcome::Failed;
        QCOMPARE(SaveListFile(f.context, false, &outcome), path);
        QCOMPARE(outcome, SaveOutcome::Saved);
        QVERIFY(ReadBytes(path).startsWith("SWL List v1.0\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A list is written only onto a regular file or a new name. Writing through a temporary
    // file renamed over the target used to replace whatever the name was, or linked to (a
    // device, when run as root), by a plain file. Pipes stand in for devices here.
    void saveRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << false << QStringLiteral("is a named pipe, not a file");
        QTest::newRow("link to a named pipe") << true << QStringLiteral("is a link to a named pipe, not a file");
    }
    void saveRefusesWhatIsNoFile()
    {
        QFETCH(bool, throughLink);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.swl"));
        // Nothing reads from this pipe, so opening it for writing alone would block and hang the
        // test. The save has to find out the kind of the target without such an open.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString target = throughLink ? dir.filePath(QStringLiteral("out.swl")) : pipe;
        if (throughLink)
            QVERIFY(QFile::link(pipe, target));

        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        f.platform.fileDialogs.saveAnswers << target;
        SaveOutcome outcome = SaveOutcome::Saved;
        QCOMPARE(SaveListFile(f.context, true, &outcome), QString());
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(f.list.listPath(), QString());
        QCOMPARE(f.platform.messages.shown.size(), 1);
        // The message has to name the path the user chose, which for the second row is the link
        // and not the pipe behind it.
        QVERIFY2(f.platform.messages.lastText().contains(target), qPrintable(f.platform.messages.lastText()));
        QVERIFY2(f.platform.messages.lastText().contains(reason), qPrintable(f.platform.messages.lastText()));
        struct stat st = {};
        // stat() follows links, so in both rows it reports what the target finally leads to. If
        // the pipe or the link had been replaced by a plain file, the S_ISFIFO check would fail.
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode)); // still the pipe
        // QDir::System is needed for pipes to be listed. The count is the pipe alone, or the pipe
        // and the link, so a leftover temporary file would raise it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), throughLink ? 2 : 1);
    }

    // An item is one line of the file, so a line break in its path would split it on reading. In a
    // tag the break can become a space, but a changed path would name another file. The whole save
    // is therefore refused, although item 1 is fine, and the old file stays.
    void saveRefusesPathWithLineBreak()
    {
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(WmaItem(QStringLiteral("a.wma")));
        QStringList broken = WmaItem(QStringLiteral("b\n[x].wma"));
        f.list.appendItem(broken);
        const QString path = file(QStringLiteral("broken.swl"));
        WriteBytes(path, "the old list");
        f.list.setListPath(path);
        SaveOutcome outcome = SaveOutcome::Saved;
        QCOMPARE(SaveListFile(f.context, false, &outcome), QString());
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        // Items are counted from 1 in the message, and the break appears as a backslash and an n,
        // which keeps the path on one line.
        QVERIFY2(f.platform.messages.lastText().contains(QStringLiteral("item 2, \"/music/b\\n[x].wma\"")),
                 qPrintable(f.platform.messages.lastText()));
        QCOMPARE(ReadBytes(path), QByteArray("the old list"));
    }

    void pathWithBarsSurvivesSaveAndOpen()
    {
        Fixture f(QStringLiteral("WMA"));
        QStringList item = WmaItem(QStringLiteral("a|b.wma"), QStringLiteral("AC|DC"));
        // The bar also separates cells in the file. The path has to come back exactly or it would
        // no longer lead to the media file, and the name is kept too; the artist is mere text, so
        // its bar may turn into the broken bar U+00A6.
        item[3] = QStringLiteral("/music|x/a|b.wma");
        f.list.appendItem(item);
        const QString path = file(QStringLiteral("bars.swl"));
        f.list.setListPath(path);
        QCOMPARE(SaveListFile(f.context, false), path);

        Fixture g(QStringLiteral("WMV"));
        g.platform.fileDialogs.openAnswers << QStringList{path};
        OpenListFile(g.context);
        QCOMPARE(g.list.count(), 1);
        QCOMPARE(g.list.filepath(1), QStringLiteral("/music|x/a|b.wma"));
        QCOMPARE(g.list.cell(1, 0), QStringLiteral("a|b.wma"));
        QCOMPARE(g.list.cell(1, 5), QString::fromUtf8("AC\u00a6DC"));
    }

    void roundTripKeepsTypeItemsOrderAndCells_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("artistReadBack");
        QTest::newRow("WMA") << QStringLiteral("WMA") << QStringLiteral("ABBA") << QStringLiteral("ABBA");
        // Each character that would upset the format is replaced by one other: the bar by U+00A6,
        // and CR and LF by a space each, hence the two spaces before "live".
        QTest::newRow("WMA, tags with bar and line breaks")
            << QStringLiteral("WMA") << QStringLiteral("AC|DC\r\nlive") << QString::fromUtf8("AC\u00a6DC  live");
        QTest::newRow("WMA, non-ASCII") << QStringLiteral("WMA") << QString::fromUtf8("Bj\u00f6rk \u266b")
                                        << QString::fromUtf8("Bj\u00f6rk \u266b");
        QTest::newRow("WMV") << QStringLiteral("WMV") << QStringLiteral("320x240") << QStringLiteral("320x240");
    }
    void roundTripKeepsTypeItemsOrderAndCells()
    {
        QFETCH(QString, type);
        QFETCH(QString, artist);
        QFETCH(QString, artistReadBack);
        Fixture saved(type);
        // The names are out of alphabetical order, so sorting during save or open would show up in
        // the comparison.
        for (const QString &name : {QStringLiteral("c.x"), QStringLiteral("a.x"), QStringLiteral("b.x")})
            saved.list.appendItem(WmaItem(name, artist));
        // An item with a name and nothing else checks that empty cells survive and do not shift
        // the others.
        saved.list.appendItem(QStringList{QStringLiteral("empty cells.x")});
        const QString path = file(QStringLiteral("round.swl"));
        saved.platform.fileDialogs.saveAnswers << path;
        QCOMPARE(SaveListFile(saved.context, false), path);

        // Starts with the other type and one item, so the type, columns and contents found after
        // opening must have come from the file.
        Fixture opened(type == QLatin1String("WMA") ? QStringLiteral("WMV") : QStringLiteral("WMA"));
        opened.list.appendItem(QStringList{QStringLiteral("to be replaced")});
        // Created after the fixture, so signals sent while setting up are not counted. One signal
        // means the path goes straight from empty to the opened file, with no step between.
        QSignalSpy pathChanges(&opened.list, &MediaList::listPathChanged);
        opened.platform.fileDialogs.openAnswers << QStringList{path};
        OpenListFile(opened.context);

        QCOMPARE(opened.list.listTypeText(), type);
        QCOMPARE(opened.list.columns(), saved.list.columns());
        QList<QStringList> expected = Items(saved.list);
        const int artistColumn = 5;
        // The expected rows come from the saved list, so the artist is set to its form after
        // reading. The loop stops at three because the fourth item has no artist.
        for (int i = 0; i < 3; ++i)
            expected[i][artistColumn] = artistReadBack;
        QCOMPARE(Items(opened.list), expected);
        QCOMPARE(opened.list.listPath(), path);
        QCOMPARE(pathChanges.size(), 1);
        QCOMPARE(ListWindowTitle(opened.list.listPath()), QStringLiteral("Splicewell - (round.swl)"));
        QCOMPARE(opened.list.countText(), QStringLiteral("4"));
        // Three items of 215 seconds make 645 seconds, or 10 minutes 45; the fourth has no
        // duration and adds nothing.
        if (type == QLatin1String("WMA"))
            QCOMPARE(opened.list.durationText(), QStringLiteral("00:10:45"));
        QVERIFY(opened.platform.messages.shown.isEmpty());
        const FileDialogRequest request = opened.platform.fileDialogs.openRequests.constFirst();
        QCOMPARE(request.title, QStringLiteral("Open List"));
        QCOMPARE(request.filter, QStringLiteral("SWL Files|*.swl"));
        QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("OpenList")), folder());
    }

    void openRefusesInvalidFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // after the design's text and the file's name
        QTest::newRow("empty file") << QByteArray() << "it is empty";
        // The header must match exactly: one extra space is enough to refuse the file, and so is
        // the different case in the next row.
        QTest::newRow("header with trailing space") << QByteArray("SWL List v1.0 \r\n<WMA>\r\n")
                                                    << "its first line is not \"SWL List v1.0\"";
        QTest::newRow("header in lower case") << QByteArray("swl list v1.0\r\n<WMA>\r\n")
                                              << "its first line is not \"SWL List v1.0\"";
        // Apart from the line ends this file is valid, and it gets a reason of its own instead of
        // the one about the first line.
        QTest::newRow("LF line ends") << QByteArray("SWL List v1.0\n<WMA>\n")
                                      << "its lines end with LF only; a list file's lines end with CR LF";
    }
    void openRefusesInvalidFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Fixture f(QStringLiteral("WMV"));
        // The item, the WMV type and the path differ from what the files hold, so a list that was
        // cleared or retyped before the refusal would be noticed.
        f.list.appendItem(QStringList{QStringLiteral("kept")});
        f.list.setListPath(QStringLiteral("/lists/current.swl"));
        const QString path = file(QStringLiteral("invalid.swl"));
        WriteBytes(path, bytes);
        f.platform.fileDialogs.openAnswers << QStringList{path};
        OpenListFile(f.context);

        QCOMPARE(f.platform.messages.shown.size(), 1);
        // The design's text, then the file and why (it used to say nothing more).
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Unable to open; Invalid File!\n\ninvalid.swl: ") + reason);
        QCOMPARE(f.platform.messages.shown.constFirst().icon, MessageIcon::Exclamation);
        QCOMPARE(f.list.count(), 1);
        QCOMPARE(f.list.listTypeText(), QStringLiteral("WMV"));
        QCOMPARE(f.list.listPath(), QStringLiteral("/lists/current.swl"));
        // The folder is remembered before the file is read.
        QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("OpenList")), folder());
    }

    void openMissingFileIsRefused()
    {
        Fixture f(QStringLiteral("WMA"));
        f.platform.fileDialogs.openAnswers << QStringList{file(QStringLiteral("gone.swl"))};
        OpenListFile(f.context);
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Unable to open; Invalid File!\n\ngone.swl: it does not exist"));
        QCOMPARE(f.list.listPath(), QString());
    }

    void openCancelledChangesNothing()
    {
        Fixture f(QStringLiteral("WMA"));
        f.list.appendItem(QStringList{QStringLiteral("kept")});
        OpenListFile(f.context);
        QCOMPARE(f.list.count(), 1);
        QVERIFY(f.platform.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(SettingsFilePath()));
    }

    void openTakesTypeAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("items");
        // With no type line the list keeps WMV and its 7 columns, but it is still emptied: the
        // item added by the test is gone and the count is 0.
        QTest::newRow("header only keeps type and columns") << QByteArray("SWL List v1.0\r\n") << "WMV" << 7 << 0;
        QTest::newRow("WMA without brackets") << QByteArray("SWL List v1.0\r\nWMA\r\n") << "WMA" << 13 << 0;
        // The type is matched by exact case. "wma" is shown as written but does not get the 13
        // columns of WMA, only 4, so the fifth cell "e" has no column to go to.
        QTest::newRow("lower-case type keeps the common columns")
            << QByteArray("SWL List v1.0\r\n<wma>\r\na|b|c|d|e\r\n") << "wma" << 4 << 1;
        QTest::newRow("short and long lines")
            << QByteArray("SWL List v1.0\r\n<WMV>\r\na|b\r\n\r\n1|2|3|4|5|6|7|8|9\r\n") << "WMV" << 7 << 2;
    }
    void openTakesTypeAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QFETCH(int, columns);
        QFETCH(int, items);
        Fixture f(QStringLiteral("WMV"));
        f.list.appendItem(QStringList{QStringLiteral("cleared")});
        const QString path = file(QStringLiteral("typed.swl"));
        WriteBytes(path, bytes);
        f.platform.fileDialogs.openAnswers << QStringList{path};
        OpenListFile(f.context);

        QVERIFY(f.platform.messages.shown.isEmpty());
        QCOMPARE(f.list.listTypeText(), type);
        QCOMPARE(f.list.columns().size(), columns);
        QCOMPARE(f.list.count(), items);
        QCOMPARE(f.list.listPath(), path);
        QCOMPARE(f.list.countText(), QString::number(items));
        // The tag is a plain char pointer; with a QByteArray on the other side the text is
        // compared and not the addresses. In this row "a|b" is filled up with five empty cells,
        // the blank line makes no item, and the nine-cell line loses its 8 and 9 to fit 7 columns.
        if (QTest::currentDataTag() == QByteArray("short and long lines")) {
            QCOMPARE(f.list.item(1), (QStringList{"a", "b", "", "", "", "", ""}));
            QCOMPARE(f.list.item(2), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        }
    }

    void windowTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << QString() << QStringLiteral("Splicewell - (Untitled List)");
        QTest::newRow("full path") << QStringLiteral("/home/me/party.swl") << QStringLiteral("Splicewell - (party.swl)");
        QTest::newRow("no folder") << QStringLiteral("party.swl") << QStringLiteral("Splicewell - (party.swl)");
        // Only a slash separates folders here; splitting at the backslash as well would shorten
        // the title to "b.swl".
        QTest::newRow("backslash is a name character") << QStringLiteral("/l/a\\b.swl")
                                                       << QStringLiteral("Splicewell - (a\\b.swl)");
    }
    void windowTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ListWindowTitle(path), title);
    }
};

// Supplies main() and runs the private slots as tests. The .moc include is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestListFileCommands)
#include "tst_list_file_commands.moc"
