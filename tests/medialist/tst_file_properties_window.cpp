#include "required_tool.h"
#include "file_properties_window.h"
#include "media_fixtures.h"
#include "media_info_report.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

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
    QCOMPARE(MediaInfoReport(path), QString());
}

void TestFilePropertiesWindow::windowShowsPathSizeAndReport()
{
    FilePropertiesWindow window(media_.wmv);
    QCOMPARE(window.windowTitle(), QStringLiteral("clip.wmv Properties"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LocationValue"))->text(), media_.wmv);
    const QString size = window.findChild<QLabel *>(QStringLiteral("SizeValue"))->text();
    QVERIFY2(size.contains(QLocale().toString(QFileInfo(media_.wmv).size()) + QStringLiteral(" bytes")),
             qPrintable(size));
    QVERIFY(window.reportText().contains(QStringLiteral("WMV2")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *close = window.findChild<QPushButton *>(QStringLiteral("CloseButton"));
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestFilePropertiesWindow)
#include "tst_file_properties_window.moc"
