#include "choose_output_settings.h"
#include "join_files.h"
#include "join_test_list.h"

#include "application_settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestJoinRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void greenListOpensOutputSettings();

private:
    QTemporaryDir settingsDir_;
};

void TestJoinRequest::initTestCase()
{
    QVERIFY(settingsDir_.isValid());
    SetApplicationSettingsPath(settingsDir_.path());
}

void TestJoinRequest::refusals_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    const QString red = QStringLiteral("Unable to join one or more files!\n"
                                       "Please, check your list for incompatible files.\n"
                                       "\n"
                                       "Tip: click the 'Red' icon in the bottom right corner for more information.");
    const QString few = QStringLiteral("Please, Add at least 2 files to your list.");
    const QString adding = QStringLiteral("Adding Files. Please be patient!");
    const int info = int(MessageIcon::Information), excl = int(MessageIcon::Exclamation),
              crit = int(MessageIcon::Critical);

    QTest::newRow("adding beats a green list") << true << 3 << "WMA" << adding << info;
    QTest::newRow("adding beats an empty list") << true << 0 << "WMA" << adding << info;
    QTest::newRow("empty list") << false << 0 << "WMA" << few << excl;
    QTest::newRow("one item, count before status") << false << 1 << "WMA" << few << excl;
    QTest::newRow("two items, red") << false << 2 << "MPEG Audio" << red << crit;
}

void TestJoinRequest::refusals()
{
    QFETCH(bool, adding);
    QFETCH(int, items);
    QFETCH(QString, codec);
    QFETCH(QString, message);
    QFETCH(int, icon);

    JoinTestList fixture(QStringLiteral("WMA"));
    for (int i = 1; i <= items; ++i)
        fixture.add(QStringLiteral("/media/track%1.wma").arg(i), codec, 10, 100);
    fixture.refresh();
    fixture.progress.visible = adding;
    const QString statusBefore = fixture.list.status();
    const QString sizeBefore = fixture.list.sizeText();

    bool dialogOpened = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ChooseOutputSettings *>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    RequestJoin(fixture.context, nullptr);
    QCoreApplication::processEvents();

    QVERIFY(!dialogOpened);
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    const FakeMessageBoxes::Shown shown = fixture.platform.messages.shown.constFirst();
    QCOMPARE(shown.text, message);
    QCOMPARE(int(shown.icon), icon);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
    QCOMPARE(shown.title, QStringLiteral("Splicewell"));
    // A refusal leaves everything as it was.
    QCOMPARE(fixture.list.count(), items);
    QCOMPARE(fixture.list.status(), statusBefore);
    QCOMPARE(fixture.list.sizeText(), sizeBefore);
    QVERIFY(fixture.progress.visible == adding);
    QVERIFY(!QFile::exists(SettingsFilePath()));
}

void TestJoinRequest::greenListOpensOutputSettings()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(QStringLiteral("/media/a.wma"), QStringLiteral("WMA"), 10, 100);
    fixture.add(QStringLiteral("/media/b.mp3"), QStringLiteral("MPEG Audio"), 10, 100);
    fixture.refresh();
    QCOMPARE(fixture.list.status(), QStringLiteral("Green"));

    QString caption;
    bool applicationModal = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ChooseOutputSettings *>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            applicationModal = dialog->windowModality() == Qt::ApplicationModal && !dialog->parentWidget();
            dialog->reject();
        }
    });
    RequestJoin(fixture.context, nullptr);

    QCOMPARE(caption, QStringLiteral("Choose Output Settings"));
    QVERIFY(applicationModal);
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

QTEST_MAIN(TestJoinRequest)
#include "tst_join_request.moc"
