/*
 * Checks the rows, title, buttons and clipboard text of the list info window, and the two average
 * functions that its last rows match. The window tests prepare the list first and construct
 * ListInfo afterwards. They share one list, one context and one fake platform, so a test begins
 * with StartNewList, directly or through fill(), to drop what an earlier one left behind. The
 * average tests pass plain numbers and leave the list alone.
 */
#include "fake_platform.h"
#include "list_context.h"
#include "list_info_window.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"

#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestListInfoWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void emptyUntitledList();
    void savedListShowsFileName();
    void averageDuration_data();
    void averageDuration();
    void averageSize_data();
    void averageSize();
    void copyWritesEightLines();
    void escapeCloses();

private:
    // A WMV list of count items whose cells add up to the given totals.
    void fill(qint64 seconds, qint64 kilobytes, int count);

    FakePlatform platform_;
    MediaList list_;
    // Holds pointers to list_ and to the services of platform_, set in initTestCase; both members
    // live as long as this one.
    ListContext context_;
};

void TestListInfoWindow::initTestCase()
{
    // The expected texts use US separators, and the default locale decides them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    context_.list = &list_;
    context_.services = platform_.services();
}

void TestListInfoWindow::cleanupTestCase()
{
    QLocale::setDefault(QLocale::system());
}

// The first item carries both totals and the others add 0, so no total has to divide evenly:
// fill(600, 10, 3) gives "600 seconds" and "10 KB" once and zeros twice.
void TestListInfoWindow::fill(qint64 seconds, qint64 kilobytes, int count)
{
    StartNewList(context_, ListType::Video);
    for (int i = 0; i < count; ++i) {
        QStringList cells(7);
        cells[1] = QStringLiteral("%1 KB").arg(i == 0 ? kilobytes : 0);
        cells[5] = QStringLiteral("320x240");
        cells[6] = QStringLiteral("%1 seconds").arg(i == 0 ? seconds : 0);
        list_.appendItem(cells);
    }
    // Runs after the last append so that the totals cover the whole list.
    RefreshListTotals(context_);
}

void TestListInfoWindow::emptyUntitledList()
{
    StartNewList(context_, ListType::Audio);
    ListInfo window(context_);
    // Rows 2 and 7 are blank separators. With 0 items both averages must come out as zero instead
    // of dividing by the count.
    const QList<QPair<QString, QString>> expected = {
        {"Filename", "(unsaved)"},
        {"Status", "RED"},
        {"", ""},
        {"List Type", "WMA"},
        {"Total items in list", "0"},
        {"Duration", "00:00:00"},
        {"Filesize", "0 KB"},
        {"", ""},
        {"Average Duration (Per File)", "00:00:00"},
        {"Average Size (Per File)", "0 KB"},
    };
    QCOMPARE(window.rows(), expected);
    QCOMPARE(window.windowTitle(), QStringLiteral("List Info"));
    auto *table = window.findChild<QTreeWidget *>(QStringLiteral("ListView"));
    QVERIFY(table);
    QCOMPARE(table->topLevelItemCount(), 10);
    QCOMPARE(table->headerItem()->text(0), QStringLiteral("Item"));
    QCOMPARE(table->headerItem()->text(1), QStringLiteral("Value"));
    QCOMPARE(table->topLevelItem(8)->text(1), QStringLiteral("00:00:00"));
}

void TestListInfoWindow::savedListShowsFileName()
{
    fill(10, 10, 2);
    list_.setListPath(QStringLiteral("/home/ann/Lists/party.swl"));
    ListInfo window(context_);
    QCOMPARE(window.rows().at(0).second, QStringLiteral("party.swl"));
    QCOMPARE(window.rows().at(3).second, QStringLiteral("WMV"));
    QCOMPARE(window.rows().at(4).second, QStringLiteral("2"));
    // list_ is shared, and copyWritesEightLines expects "(unsaved)".
    list_.setListPath(QString());
}

// Halves go to the even second: 5 / 2 = 2.5 gives 2, while 7 / 2 = 3.5 gives 4.
void TestListInfoWindow::averageDuration_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("average");
    QTest::newRow("ten minutes by three") << qint64(600) << 3 << "00:03:20";
    QTest::newRow("2.5 s rounds to even 2") << qint64(5) << 2 << "00:00:02";
    QTest::newRow("3.5 s rounds to even 4") << qint64(7) << 2 << "00:00:04";
    QTest::newRow("3.33 s") << qint64(10) << 3 << "00:00:03";
    QTest::newRow("more than a day") << qint64(90000) << 2 << "12:30:00";
    QTest::newRow("empty list") << qint64(0) << 0 << "00:00:00";
}

void TestListInfoWindow::averageDuration()
{
    QFETCH(qint64, total);
    QFETCH(int, count);
    QFETCH(QString, average);
    QCOMPARE(AverageDurationText(total, count), average);
}

// Halves go up here, unlike in the durations: 1025 / 2 = 512.5 gives 513, where rounding to even
// would give 512.
void TestListInfoWindow::averageSize_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("average");
    QTest::newRow("10 KB by three") << "en_US" << qint64(10) << 3 << "3 KB";
    QTest::newRow("1.5 KB rounds away from zero") << "en_US" << qint64(3) << 2 << "2 KB";
    QTest::newRow("grouped") << "en_US" << qint64(1025) << 2 << "513 KB";
    QTest::newRow("stays grouped") << "en_US" << qint64(6144) << 2 << "3,072 KB";
    QTest::newRow("German grouping") << "de_DE" << qint64(6144) << 2 << "3.072 KB";
    QTest::newRow("Indian locale, groups of three") << "en_IN" << qint64(2048000) << 2 << "1,024,000 KB";
    QTest::newRow("empty list") << "en_US" << qint64(0) << 0 << "0 KB";
}

void TestListInfoWindow::averageSize()
{
    QFETCH(QString, locale);
    QFETCH(qint64, total);
    QFETCH(int, count);
    QFETCH(QString, average);
    QLocale::setDefault(QLocale(locale));
    const QString text = AverageSizeText(total, count);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the row's locale set.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(text, average);
}

void TestListInfoWindow::copyWritesEightLines()
{
    fill(600, 10, 3);
    // Six cells for seven columns: the item has neither size nor duration but still counts. The
    // averages become 600 / 4 = 150 s and 10 / 4 = 2.5, shown as 3 KB.
    list_.appendItem({QStringLiteral("x.wmv"), QString(), QString(), QString(), QStringLiteral("WMV3"),
                      QStringLiteral("640x480")});
    RefreshListTotals(context_);
    platform_.clipboard.content = QStringLiteral("old");
    platform_.clipboard.clears = 0;
    ListInfo window(context_);
    auto *copy = window.findChild<QPushButton *>(QStringLiteral("CopyButton"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("C&opy"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(platform_.clipboard.clears, 1);
    // The two blank rows are left out, so ten rows give eight lines, and the last line ends with a
    // line break too.
    QCOMPARE(platform_.clipboard.content,
             QStringLiteral("Filename=(unsaved)\r\n"
                            "Status=GREEN\r\n"
                            "List Type=WMV\r\n"
                            "Total items in list=4\r\n"
                            "Duration=00:10:00\r\n"
                            "Filesize=10 KB\r\n"
                            "Average Duration (Per File)=00:02:30\r\n"
                            "Average Size (Per File)=3 KB\r\n"));
}

void TestListInfoWindow::escapeCloses()
{
    StartNewList(context_, ListType::Audio);
    ListInfo window(context_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("CloseButton"))->text(), QStringLiteral("&Close"));
    // Escape reaches QDialog as a reject, which hides the window and sets the result checked
    // below.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));

    ListInfo again(context_);
    again.show();
    QTest::mouseClick(again.findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
    QVERIFY(!again.isVisible());
}

QTEST_MAIN(TestListInfoWindow)
#include "tst_list_info_window.moc"
