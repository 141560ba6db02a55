/*
 * Checks the text report on a media file, the properties window that shows it, and report and
 * value readings running at the same time. The first slot makes the media files in a temporary
 * directory, and the later slots only read them. The last test takes its expected results on one
 * thread first, then compares every concurrent reading with them.
 */
#include "required_tool.h"
#include "file_properties_window.h"
#include "media_fixtures.h"
#include "media_info_report.h"
#include "media_list.h"
#include "media_property_reader.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

class TestFilePropertiesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportOfMediaFiles_data();
    void reportOfMediaFiles();
    void noReportForNonMedia_data();
    void noReportForNonMedia();
    void windowShowsPathSizeAndReport();
    void reportsBesideValueReadings();

private:
    QTemporaryDir dir_;
    MediaFixtures media_;
};

void TestFilePropertiesWindow::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    QVERIFY(dir_.isValid());
    QVERIFY(media_.make(dir_.path()));
}

void TestFilePropertiesWindow::reportOfMediaFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("lines");
    // Only fragments are expected, since the rest of a report varies with the encoder and the
    // file's path.
    QTest::newRow("wma") << media_.wma << QStringList{"Windows Media", "Ann Artist", "44.1 kHz"};
    QTest::newRow("wmv") << media_.wmv << QStringList{"Windows Media", "WMV2", "320 pixels", "240 pixels"};
    QTest::newRow("mpeg") << media_.mpg << QStringList{"MPEG-PS", "MPEG Video", "176 pixels"};
}

void TestFilePropertiesWindow::reportOfMediaFiles()
{
    QFETCH(QString, path);
    QFETCH(QStringList, lines);
    const QString report = MediaInfoReport(path);
    QVERIFY(report.contains(QStringLiteral("Complete name")));
    QVERIFY(report.contains(path));
    for (const QString &line : lines)
        QVERIFY2(report.contains(line), qPrintable(line));
}

void TestFilePropertiesWindow::noReportForNonMedia_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << media_.folder + "/gone.wma";
    QTest::newRow("folder") << media_.folder;
}

void TestFilePropertiesWindow::noReportForNonMedia()
{
    QFETCH(QString, path);
    // QString compares null and empty as equal, so either passes as "no report".
    QCOMPARE(MediaInfoReport(path), QString());
}

void TestFilePropertiesWindow::windowShowsPathSizeAndReport()
{
    FilePropertiesWindow window(media_.wmv);
    QCOMPARE(window.windowTitle(), QStringLiteral("clip.wmv Properties"));
    // The object names are part of what the test relies on: findChild looks them up and gives null
    // for a name the window does not have.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LocationValue"))->text(), media_.wmv);
    const QString size = window.findChild<QLabel *>(QStringLiteral("SizeValue"))->text();
    // The number is formatted with the default locale, so 123456 is looked for as "123,456" under
    // English settings. The label may hold other text around it.
    QVERIFY2(size.contains(QLocale().toString(QFileInfo(media_.wmv).size()) + QStringLiteral(" bytes")),
             qPrintable(size));
    // Read before show(), so the report must be complete once the constructor returns.
    QVERIFY(window.reportText().contains(QStringLiteral("WMV2")));
    window.show();
    // A window that never opened would also count as not visible at the end, so it must be seen on
    // screen before the click.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *close = window.findChild<QPushButton *>(QStringLiteral("CloseButton"));
    // The ampersand marks the keyboard shortcut and is part of the text a button returns.
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// Value readings leave out the library's human-readable forms, which only the report shows;
// both kinds of reading running at once keep what each gives alone.
void TestFilePropertiesWindow::reportsBesideValueReadings()
{
    // Reads the file afresh on each call. One column list serves both types, so audio and video
    // cells are compared in the same way.
    const auto readCells = [](const QString &listType, const QString &path) {
        const ListType type = ListTypeFromName(listType).value_or(ListType::None);
        const MediaItem item = ReadMediaItem(type, path);
        QStringList cells;
        for (const Column column : {Column::Filename, Column::Filesize, Column::DateModified, Column::Filepath,
                                    Column::AudioCodec, Column::Duration, Column::Bitrate, Column::Hertz, Column::VideoSize})
            cells << CellText(item, column);
        return cells;
    };
    // Cells and reports are taken before any thread starts; they are the reference for the
    // concurrent part.
    const QStringList wmaCells = readCells(QStringLiteral("WMA"), media_.wma);
    const QStringList wmvCells = readCells(QStringLiteral("WMV"), media_.wmv);
    const QString wmaReport = MediaInfoReport(media_.wma);
    const QString wmvReport = MediaInfoReport(media_.wmv);
    // Shows that the two forms really differ: the report has "44.1 kHz" where the cells have the
    // plain 44100.
    QVERIFY(wmaReport.contains(QStringLiteral("44.1 kHz")));
    QVERIFY(wmvReport.contains(QStringLiteral("320 pixels")));
    QVERIFY2(wmaCells.contains(QStringLiteral("44100 (Stereo)")) || wmaCells.contains(QStringLiteral("44100 (Mono)")),
             qPrintable(wmaCells.join('|')));

    std::atomic<bool> stop{false};
    std::atomic<int> readings{0};
    // The readers only count differences; a QCOMPARE inside the lambda would return from the
    // lambda, not from the test.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                if (readCells(QStringLiteral("WMA"), media_.wma) != wmaCells
                    || readCells(QStringLiteral("WMV"), media_.wmv) != wmvCells)
                    ++mismatches;
                // One reading is a pass over both files.
                ++readings;
            }
        });
    }
    int reports = 0;
    // Both counts must reach 20, so the slower side decides: if 20 reports are done after 5
    // passes, reports go on until the readers catch up, and the two kinds keep overlapping.
    while (reports < 20 || readings < 20) {
        // Even counts read the WMA file and odd ones the WMV file, each against its own reference.
        QCOMPARE(MediaInfoReport(reports % 2 ? media_.wmv : media_.wma), reports % 2 ? wmvReport : wmaReport);
        ++reports;
    }
    // Readers look at the flag between passes, so each finishes its current one. Joining them
    // first makes the mismatch count final.
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(mismatches.load(), 0);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestFilePropertiesWindow)
#include "tst_file_properties_window.moc"
