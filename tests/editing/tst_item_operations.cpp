/*
 * Checks the two clean-up operations on a list: removing repeated paths and removing items whose
 * path leads to no usable file. The tests fill a fixture's list, run the operation on its context,
 * then compare the remaining paths, the count text and the closing message with its number of
 * removed items. The dead-file test works on real files, folders and links in a temporary folder,
 * since the outcome depends on what is on disk.
 */
#include "editing_fixture.h"
#include "item_operations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestItemOperations : public QObject
{
    Q_OBJECT

private slots:
    void removeDuplicatedFiles_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("survivors");
        QTest::addColumn<int>("removed");
        // The later item wins: /A at positions 1 and 3 goes, /A at 5 stays, and the rest keep
        // their order.
        QTest::newRow("last of each survives") << QStringList{"/A", "/B", "/A", "/C", "/A"}
                                               << QStringList{"/B", "/C", "/A"} << 2;
        QTest::newRow("no duplicates") << QStringList{"/A", "/B"} << QStringList{"/A", "/B"} << 0;
        QTest::newRow("empty list") << QStringList{} << QStringList{} << 0;
        // Paths that differ in letter case are different files on a case-sensitive file system, so
        // both stay.
        QTest::newRow("letter case differs") << QStringList{"/m/a.wma", "/M/A.WMA"}
                                             << QStringList{"/m/a.wma", "/M/A.WMA"} << 0;
        // The last places are 3 for /B, 4 for /A and 6 for /C, which gives the order of the
        // survivors; the other three items go.
        QTest::newRow("pairs interleaved") << QStringList{"/A", "/B", "/B", "/A", "/C", "/C"}
                                           << QStringList{"/B", "/A", "/C"} << 3;
    }
    void removeDuplicatedFiles()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, survivors);
        QFETCH(int, removed);
        EditingFixture f;
        for (int i = 0; i < paths.size(); ++i)
            f.addPath(paths.at(i), QString::number(i + 1));
        RemoveDuplicatedFiles(f.context);

        QCOMPARE(f.paths(), survivors);
        QCOMPARE(f.list.countText(), QString::number(survivors.size()));
        // One message is shown in each case, even when nothing was removed or the list was empty.
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Operation Complete!\nItems Removed: %1").arg(removed));
        QCOMPARE(f.platform.messages.shown.constFirst().icon, MessageIcon::Information);
        QCOMPARE(f.platform.messages.shown.constFirst().buttons, MessageButtons::Ok);
        QCOMPARE(f.platform.messages.shown.constFirst().title, QStringLiteral("Splicewell"));
    }

    void survivorOfDuplicatesIsTheLastItem()
    {
        EditingFixture f;
        f.addPath(QStringLiteral("/A"), QStringLiteral("first"));
        f.addPath(QStringLiteral("/B"));
        f.addPath(QStringLiteral("/A"), QStringLiteral("second"));
        f.addPath(QStringLiteral("/C"));
        f.addPath(QStringLiteral("/A"), QStringLiteral("third"));
        RemoveDuplicatedFiles(f.context);
        QCOMPARE(f.list.count(), 3);
        // The second argument of addPath() shows up in column 5, which tells the three /A items
        // apart although their paths are equal.
        QCOMPARE(f.list.cell(3, 5), QStringLiteral("third"));
    }

    void selectionFollowsItsItem()
    {
        EditingFixture f;
        for (const QString &p : {"/A", "/B", "/A", "/C"})
            f.addPath(p);
        // The first /A is removed above it, so the same item is at position 3 afterwards. Keeping
        // the number 4 would point past the end of the shortened list.
        f.view.selected = 4;   // "/C"
        RemoveDuplicatedFiles(f.context);
        QCOMPARE(f.view.selected, 3);
    }

    void removeDeadFiles()
    {
        QTemporaryDir dir;
        // QVERIFY returns from the lambda alone, so a file that cannot be made is reported as a
        // failure while the test itself runs on.
        const auto make = [&](const QString &name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        };
        make(QStringLiteral("present.wma"));
        make(QStringLiteral(".hidden.wma"));
        make(QStringLiteral("deleted.wma"));
        // The name looks like a media file, but existing is not enough: a folder has to be removed
        // from the list.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.wma")));
        // A link is judged by its target. This one leads nowhere and goes, while link.wma leads to
        // a present file and stays.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.wma")), dir.filePath(QStringLiteral("dangling.wma"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("present.wma")), dir.filePath(QStringLiteral("link.wma"))));

        EditingFixture f;
        const QStringList names{"present.wma", "deleted.wma", ".hidden.wma", "folder.wma", "dangling.wma", "link.wma"};
        for (const QString &name : names)
            f.addPath(dir.filePath(name));
        f.addPath(QString());
        // A slash after a regular file's name asks for a folder, so this path opens nothing
        // although present.wma exists. With the empty path, the deleted file, the folder and the
        // dangling link it makes the five removals.
        f.addPath(dir.filePath(QStringLiteral("present.wma/")));
        // Deleted after its item was added, so the operation has to look at the disk when it runs.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("deleted.wma"))));

        RemoveDeadFiles(f.context);
        QCOMPARE(f.paths(), (QStringList{dir.filePath("present.wma"), dir.filePath(".hidden.wma"),
                                         dir.filePath("link.wma")}));
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Operation Complete!\nItems Removed: 5"));
        QCOMPARE(f.list.countText(), QStringLiteral("3"));
    }

    void removeDeadFilesOnCleanListReportsZero()
    {
        EditingFixture f;
        RemoveDeadFiles(f.context);
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Operation Complete!\nItems Removed: 0"));
    }
};

// The operations need no widgets, so a core application is enough and no display is involved. A
// test that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestItemOperations)
#include "tst_item_operations.moc"
