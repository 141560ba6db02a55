/*
 * Checks that moving an item up, down or to a given position gives the right order, and that the
 * items at the two positions named by the move are read anew from their files. Five small audio
 * files are made once and shared by the tests, which load them with placeholder cells. A cell that
 * still says "stored" was left alone, and a changed one is compared with a separate reading of the
 * same file.
 */
#include "required_tool.h"
#include "editing_fixture.h"
#include "item_moves.h"
#include "media_property_reader.h"
#include "test_media.h"

#include <QTemporaryDir>
#include <QTest>

// Items start with stored texts that no file would give, so a cell read anew is told apart.
class TestItemMoves : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Paths of song1.mp3 to song5.mp3 in that order, filled once by initTestCase(). The position
    // loops below count on there being five.
    QStringList files_;

    void fill(EditingFixture &f)
    {
        for (const QString &path : files_) {
            // Sized from the list's own columns so the row is complete. The name and the path are
            // then made real, as the path is what a new reading starts from.
            QStringList cells(f.list.columns().size(), QStringLiteral("stored"));
            cells[0] = path.mid(path.lastIndexOf(u'/') + 1);
            cells[MediaList::kFilepathColumn] = path;
            f.list.appendItem(cells);
        }
    }

    // The expected cells come from reading the file in a list of its own, so the tests need not
    // know what the reader writes into the columns.
    QStringList freshCells(const QString &path)
    {
        EditingFixture reference;
        reference.addPath(path);
        int pos = 1;
        ReadMediaProperties(reference.context, pos);
        return reference.list.item(1);
    }

    bool isStored(const EditingFixture &f, int pos) { return f.list.cell(pos, 5) == QLatin1String("stored"); }

private slots:
    void initTestCase()
    {
        // QTest runs no test function when initTestCase() is skipped or fails, so files_ is
        // complete whenever a test uses it.
        SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
        for (int i = 1; i <= 5; ++i) {
            const QString path = dir_.filePath(QStringLiteral("song%1.mp3").arg(i));
            // Length and artist differ from file to file, from 0.3 to 1.5 seconds, so cells read
            // from the wrong file would not match.
            QVERIFY(TestMedia::makeAudio(path, 0.3 * i, 44100, 2, QStringLiteral("Artist %1").arg(i)));
            files_ << path;
        }
    }

    void movesAtTheEndsOnlyFocus_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("index");
        QTest::newRow("up on the first") << true << 1;
        QTest::newRow("down on the last") << false << 5;
    }
    void movesAtTheEndsOnlyFocus()
    {
        QFETCH(bool, up);
        QFETCH(int, index);
        EditingFixture f;
        fill(f);
        if (up)
            MoveItemUp(f.context, index);
        else
            MoveItemDown(f.context, index);
        QCOMPARE(f.paths(), files_);
        for (int pos = 1; pos <= 5; ++pos)
            QVERIFY(isStored(f, pos));
        // A move that cannot happen still gives the list the focus, but selects nothing: selected
        // keeps its starting 0.
        QCOMPARE(f.view.focusCount, 1);
        QCOMPARE(f.view.selected, 0);
    }

    void moveRereadsBothItems_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("up from third") << "up" << 3 << 2 << QList<int>{1, 3, 2, 4, 5};
        QTest::newRow("down from second") << "down" << 2 << 3 << QList<int>{1, 3, 2, 4, 5};
        QTest::newRow("drag first to last") << "to" << 1 << 5 << QList<int>{2, 3, 4, 5, 1};
        QTest::newRow("drag last to first") << "to" << 5 << 1 << QList<int>{5, 1, 2, 3, 4};
        // File 2 goes to position 4, and files 3 and 4 shift up by one. Positions 2 and 4 are read
        // anew, now holding files 3 and 2; file 4 at position 3 keeps its stored cells.
        QTest::newRow("drag second to fourth") << "to" << 2 << 4 << QList<int>{1, 3, 4, 2, 5};
    }
    void moveRereadsBothItems()
    {
        QFETCH(QString, operation);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        EditingFixture f;
        fill(f);
        if (operation == QLatin1String("up"))
            MoveItemUp(f.context, from);
        else if (operation == QLatin1String("down"))
            MoveItemDown(f.context, from);
        else
            MoveItemTo(f.context, from, to);

        QStringList expected;
        for (const int n : order)
            expected << files_.at(n - 1);
        QCOMPARE(f.paths(), expected);
        for (int pos = 1; pos <= 5; ++pos) {
            // These are positions after the move, so the item read anew at from is the neighbour
            // that took the moved item's place.
            if (pos == from || pos == to)
                QCOMPARE(f.list.item(pos), freshCells(f.list.filepath(pos)));
            else
                QVERIFY(isStored(f, pos));
        }
        QCOMPARE(f.view.selected, to);
        QCOMPARE(f.view.focusCount, 1);
    }

    void movedItemCarriesNoOldCells()
    {
        EditingFixture f;
        f.addPath(files_.at(0));
        // No such file is made, so a new reading finds no artist. The old text must then be gone,
        // not carried along with the moved item.
        f.addPath(dir_.filePath(QStringLiteral("gone.mp3")), QStringLiteral("old artist"));
        MoveItemUp(f.context, 2);
        QCOMPARE(f.list.filepath(1), dir_.filePath(QStringLiteral("gone.mp3")));
        QCOMPARE(f.list.cell(1, 0), QStringLiteral("gone.mp3"));
        QCOMPARE(f.list.cell(1, Column::Artist), QString());
        QCOMPARE(f.list.cell(2, Column::Artist), QStringLiteral("Artist 1"));
    }
};

QTEST_MAIN(TestItemMoves)
#include "tst_item_moves.moc"
