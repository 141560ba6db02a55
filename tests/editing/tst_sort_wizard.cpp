/*
 * Checks that a media list is sorted properly by one column, both through SortListByColumn
 * directly and through the SortWizard dialog. Items get the paths /1, /2 and so on in the order
 * they are added, so the paths read back after a sort show how the items moved. Most tests are
 * table driven: Qt Test calls the _data function first, then runs the test of the same name once
 * per row. The dialog tests check what the wizard offers, then that closing it by button or key
 * sorts the list or leaves it alone.
 */
#include "editing_fixture.h"
#include "sort_list.h"
#include "sort_wizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

// Every test builds its own EditingFixture, so no list carries over from one row to the next. The
// default locale is the one process-wide setting changed here, and sortsByValue sets it back
// itself.
class TestSortWizard : public QObject
{
    Q_OBJECT

    // Items whose column 5 ("Artist" in a WMA list) holds the given texts; paths keep their
    // original place as /1, /2, ...
    static void fill(EditingFixture &f, const QStringList &texts)
    {
        // Paths count from 1 while the index counts from 0, so texts.at(0) belongs to /1.
        for (int i = 0; i < texts.size(); ++i)
            f.addPath(QStringLiteral("/%1").arg(i + 1), texts.at(i));
    }

private slots:
    void sortsAsText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("ascending") << QStringList{"b", "c", "a"} << false << QStringList{"/3", "/1", "/2"};
        QTest::newRow("descending") << QStringList{"b", "c", "a"} << true << QStringList{"/2", "/1", "/3"};
        // Compared as text, a space comes before a digit and 1 before 9, which gives 10 KB, 100
        // KB, 9 KB. The size column in sortsByValue orders such texts by number instead.
        QTest::newRow("numbers as text") << QStringList{"9 KB", "10 KB", "100 KB"} << false
                                         << QStringList{"/2", "/3", "/1"};
        // The later date comes first because 0 sorts before 1; the year at the end is never
        // reached.
        QTest::newRow("dates as text") << QStringList{"12/01/2006", "02/03/2007"} << false
                                       << QStringList{"/2", "/1"};
        // Alpha and alpha count as equal, so /2 stays before /3, and likewise /1 before /4.
        QTest::newRow("letter case ignored") << QStringList{"beta", "Alpha", "alpha", "Beta"} << false
                                             << QStringList{"/2", "/3", "/1", "/4"};
        // Descending must not be an ascending result turned round: that would give /4, /2, /3, /1
        // and swap the equal items.
        QTest::newRow("equal texts keep their order, descending too")
            << QStringList{"x", "y", "x", "y"} << true << QStringList{"/2", "/4", "/1", "/3"};
        QTest::newRow("empty first") << QStringList{"a", ""} << false << QStringList{"/2", "/1"};
        QTest::newRow("one item") << QStringList{"a"} << true << QStringList{"/1"};
        QTest::newRow("empty list") << QStringList{} << false << QStringList{};
    }
    void sortsAsText()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        EditingFixture f;
        fill(f, texts);
        SortListByColumn(f.list, 5, descending);
        QCOMPARE(f.paths(), order);
    }

    void sortsByValue_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Column>("column");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        // The thousands separator must be read as part of the number: 1,024 KB is the largest
        // here, though as text it would come first.
        QTest::newRow("sizes") << "WMA" << Column::Filesize << QStringList{"10 KB", "9 KB", "1,024 KB"} << false
                               << QStringList{"/2", "/1", "/3"};
        QTest::newRow("sizes, descending, equal ones keep their order")
            << "WMA" << Column::Filesize << QStringList{"1 KB", "2 KB", "1 KB"} << true
            << QStringList{"/2", "/1", "/3"};
        QTest::newRow("durations, unknown first") << "WMA" << Column::Duration
                                                  << QStringList{"100 seconds", "Unknown", "20 seconds"} << false
                                                  << QStringList{"/2", "/3", "/1"};
        QTest::newRow("bit rates") << "WMA" << Column::Bitrate << QStringList{"128 kbps", "64 kbps", "Unknown"}
                                   << false << QStringList{"/3", "/2", "/1"};
        // A full date counts by its year, and an empty cell comes before any year. As text, 10000
        // would land before 1999-05-01; by value it is last.
        QTest::newRow("years") << "WMA" << Column::Year << QStringList{"2001", "1999-05-01", "", "10000"} << false
                               << QStringList{"/3", "/2", "/1", "/4"};
        // The rate decides first, so 8000 precedes 22050; at the same rate Mono goes before
        // Stereo.
        QTest::newRow("sampling rates, then channels")
            << "WMA" << Column::Hertz << QStringList{"8000 (Mono)", "44100 (Stereo)", "22050 (Stereo)", "8000 (Stereo)"}
            << false << QStringList{"/1", "/4", "/3", "/2"};
        // The order is 10/5/99, 12/1/06 at 9 AM, 12/1/06 at 3 PM, 2/3/07, 1/1/26. So 99 must be
        // read as 1999 but 26 as 2026, and AM and PM must count within a day.
        QTest::newRow("dates and times")
            << "WMA" << Column::DateModified
            << QStringList{"12/1/06 3:00:00 PM", "2/3/07 9:00:00 AM", "12/1/06 9:00:00 AM", "1/1/26", "10/5/99"}
            << false << QStringList{"/5", "/3", "/1", "/2", "/4"};
        // 640x480 and 480x640 have the same area, yet /4 goes before /1, so the narrower picture
        // comes first and not the one added earlier.
        QTest::newRow("picture sizes") << "WMV" << Column::VideoSize
                                       << QStringList{"640x480", "320x240", "1280x720", "480x640"} << false
                                       << QStringList{"/2", "/4", "/1", "/3"};
        QTest::newRow("picture sizes, descending") << "WMV" << Column::VideoSize
                                                   << QStringList{"640x480", "320x240", "1280x720"} << true
                                                   << QStringList{"/3", "/1", "/2"};
    }
    void sortsByValue()
    {
        QFETCH(QString, type);
        QFETCH(Column, column);
        QFETCH(QStringList, texts);
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        // The date texts are month first with AM and PM, so the result must not depend on the
        // locale of the machine running the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EditingFixture f(type);
        for (int i = 0; i < texts.size(); ++i) {
            const int pos = f.addPath(QStringLiteral("/%1").arg(i + 1));
            f.list.setCell(pos, column, texts.at(i));
        }
        // The column is looked up in this list because the rows use both WMA and WMV lists.
        SortListByColumn(f.list, f.list.columnIndex(column), descending);
        // Reset before the comparison, since a failing QCOMPARE returns at once and would leave
        // the US locale set for later tests.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(f.paths(), order);
    }

    void sortsOnHiddenFilepath()
    {
        // The two paths sort in opposite ways by folder and by file name, so each of the two sorts
        // has to reverse the order before it.
        EditingFixture f;
        f.addPath(QStringLiteral("/m/b/a.wma"));
        f.addPath(QStringLiteral("/m/a/z.wma"));
        SortListByColumn(f.list, MediaList::kFilepathColumn, false);
        QCOMPARE(f.paths(), (QStringList{"/m/a/z.wma", "/m/b/a.wma"}));
        SortListByColumn(f.list, 0, false);
        QCOMPARE(f.paths(), (QStringList{"/m/b/a.wma", "/m/a/z.wma"}));
    }

    void dialogOffersColumnsAndMethods_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("WMA") << QStringLiteral("WMA");
        QTest::newRow("WMV") << QStringLiteral("WMV");
    }
    void dialogOffersColumnsAndMethods()
    {
        QFETCH(QString, type);
        EditingFixture f(type);
        SortWizard wizard(f.context);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Sort Wizard"));
        auto *field = wizard.findChild<QComboBox *>(QStringLiteral("SortField"));
        auto *method = wizard.findChild<QComboBox *>(QStringLiteral("SortMethod"));
        QStringList fields;
        for (int i = 0; i < field->count(); ++i)
            fields << field->itemText(i);
        // The entries match the list's columns in order, so an entry's index is its column number;
        // keysAndButtons relies on this when it picks index 5.
        QCOMPARE(fields, f.list.columns());
        QCOMPARE(field->currentIndex(), 0);
        QCOMPARE(method->count(), 2);
        QCOMPARE(method->itemText(0), QStringLiteral("Ascending (ABC)"));
        QCOMPARE(method->itemText(1), QStringLiteral("Descending (ZYX)"));
        QCOMPARE(method->currentIndex(), 0);
        QStringList labels;
        for (const QLabel *label : wizard.findChildren<QLabel *>())
            labels << label->text();
        for (const char *text : {"Sort Wizard", "Use this wizard to sort your list...",
                                 "On which column would you like to sort?", "How would you like to sort this column?"})
            QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
        QCOMPARE(wizard.findChild<QPushButton *>(QStringLiteral("SortButton"))->text(), QStringLiteral("&Sort List"));
        QCOMPARE(wizard.findChild<QPushButton *>(QStringLiteral("CancelButton"))->text(), QStringLiteral("&Cancel"));
    }

    void keysAndButtons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("Sort button") << "click SortButton" << "SortField" << true;
        QTest::newRow("Enter in a drop-down list") << "Enter" << "SortMethod" << true;
        // Return sorts even with the focus on Cancel: the key does not press the focused button.
        QTest::newRow("Return on the Cancel button") << "Return" << "CancelButton" << true;
        QTest::newRow("Esc") << "Esc" << "SortField" << false;
        QTest::newRow("Cancel button") << "click CancelButton" << "SortField" << false;
    }
    void keysAndButtons()
    {
        QFETCH(QString, action);
        QFETCH(QString, focus);
        QFETCH(bool, sorted);
        EditingFixture f;
        fill(f, {"a", "c", "b"});
        SortWizard wizard(f.context);
        wizard.show();
        // A widget gets keyboard focus only in an active window, so the focus check below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        wizard.findChild<QComboBox *>(QStringLiteral("SortField"))->setCurrentIndex(5);
        wizard.findChild<QComboBox *>(QStringLiteral("SortMethod"))->setCurrentIndex(1);
        QWidget *focused = wizard.findChild<QWidget *>(focus);
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
        // Dropping the six characters of "click " leaves the button's object name. An action that
        // is neither a click, Enter nor Return is sent as Escape.
        if (action.startsWith(QLatin1String("click ")))
            QTest::mouseClick(wizard.findChild<QPushButton *>(action.mid(6)), Qt::LeftButton);
        else if (action == QLatin1String("Enter"))
            QTest::keyClick(focused, Qt::Key_Enter);
        else if (action == QLatin1String("Return"))
            QTest::keyClick(focused, Qt::Key_Return);
        else
            QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(!wizard.isVisible());
        // Descending by a, c, b gives c, b, a, which is /2, /3, /1. This differs from both the
        // starting order and an ascending sort, so it shows that the chosen method was used.
        const QStringList expected = sorted ? QStringList{"/2", "/3", "/1"} : QStringList{"/1", "/2", "/3"};
        QCOMPARE(f.paths(), expected);
    }
};

QTEST_MAIN(TestSortWizard)
#include "tst_sort_wizard.moc"
