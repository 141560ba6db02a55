/*
 * Drives RequestJoin from outside and checks what the user would meet: a refusal message, the
 * output settings dialog, or a complete join. Tests work on a JoinTestList fixture, whose fake
 * platform records message boxes and answers file dialogs from prepared lists. As RequestJoin
 * blocks while a dialog is open, each test arms a timer beforehand; its callback runs inside the
 * dialog's own event loop, notes what it sees and closes the window so that the call can return.
 * Settings go to a temporary folder shared by the whole run.
 */
#include "required_tool.h"
#include "endless_adding.h"
#include "choose_output_settings.h"
#include "join_files.h"
#include "join_test_list.h"

#include "application_settings.h"
#include "join_wizard.h"
#include "test_media.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <cstdio>

class TestJoinRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest pairs this with refusals() through the _data suffix and runs that test once per row.
    void refusals_data();
    void refusals();
    void greenListOpensOutputSettings();
    void nameThatIsNotUtf8IsRefused();
    // QtTest runs the slots in declaration order. This one leaves a stored setting behind, while
    // refusals() demands that no settings file exists, so it has to stay after it.
    void handOverRunsTheJoin();

private:
    // Being a member, the folder outlives every test and is deleted along with the test object.
    QTemporaryDir settingsDir_;
};

void TestJoinRequest::initTestCase()
{
    QVERIFY(settingsDir_.isValid());
    // QtTest calls initTestCase before the other slots and runs none of them if it fails, so no
    // test falls back to the user's real settings.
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

    // Each row that breaks two rules at once pins the order of the checks: a running add is
    // reported first, then too few items, then a red list.
    QTest::newRow("adding beats a green list") << true << 3 << "WMA" << adding << info;
    QTest::newRow("adding beats an empty list") << true << 0 << "WMA" << adding << info;
    QTest::newRow("empty list") << false << 0 << "WMA" << few << excl;
    QTest::newRow("one item, count before status") << false << 1 << "WMA" << few << excl;
    // "no stream" is not only the codec text; refusals() also takes it as the signal to blank a
    // cell and turn the list red.
    QTest::newRow("two items, red") << false << 2 << "no stream" << red << crit;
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
    // An item without an audio stream makes the list red.
    if (codec == QLatin1String("no stream"))
        fixture.list.setCell(items, Column::Hertz, QString());
    // Refreshed only after the cell is blanked, so that the status reflects the change.
    fixture.refresh();
    // Files being added: a run whose files stay unread until the test lets them go.
    std::shared_ptr<std::atomic<bool>> release;
    if (adding)
        release = StartEndlessAdding(fixture.context);
    // Taken after the adding run has started, so the comparison below shows only what RequestJoin
    // itself changed.
    const ListStatus statusBefore = fixture.list.status();
    const QString sizeBefore = fixture.list.sizeText();

    bool dialogOpened = false;
    QObject guard; // the check below must not outlive this test's variables
    QTimer::singleShot(0, &guard, [&] {
        if (auto *dialog = qobject_cast<ChooseOutputSettings *>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    RequestJoin(fixture.context, nullptr);
    // A refusal opens no dialog loop that would surely run the queued check, so it is given its
    // turn here, before dialogOpened is read.
    QCoreApplication::processEvents();

    QVERIFY(!dialogOpened);
    // The count is settled first because constFirst() must not be called on an empty list.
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
    // The refusal must not stop a run in progress either.
    QCOMPARE(IsAdding(fixture.context), adding);
    QVERIFY(!QFile::exists(SettingsFilePath()));
    if (release) {
        *release = true;
        // The run's files stay unread until the flag is set, so it is released before being
        // stopped.
        StopAdding(fixture.context);
    }
}

void TestJoinRequest::greenListOpensOutputSettings()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(QStringLiteral("/media/a.wma"), QStringLiteral("WMA"), 10, 100);
    // The second codec differs on purpose: a mixed list still counts as green.
    fixture.add(QStringLiteral("/media/b.mp3"), QStringLiteral("MPEG Audio"), 10, 100);
    fixture.refresh();
    QCOMPARE(fixture.list.status(), ListStatus::Green);

    QString caption;
    bool applicationModal = false;
    QObject guard; // a dialog that never opens must not leave this check pending
    QTimer::singleShot(0, &guard, [&] {
        if (auto *dialog = qobject_cast<ChooseOutputSettings *>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            applicationModal = dialog->windowModality() == Qt::ApplicationModal && !dialog->parentWidget();
            dialog->reject();
        }
    });
    RequestJoin(fixture.context, nullptr);

    // The caption stays empty if the dialog never opened, so this also proves that it did.
    QCOMPARE(caption, QStringLiteral("Choose Output Settings"));
    QVERIFY(applicationModal);
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

// A path holding U+FFFD for bytes that were not UTF-8 names no file: the join is refused with
// the reason before any output is asked for.
void TestJoinRequest::nameThatIsNotUtf8IsRefused()
{
    QTemporaryDir dir;
    // The bytes 0xFF and 0xFE never occur in UTF-8. The dot after them also ends the hex escape,
    // which would otherwise swallow further hex digits.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xff\xfe.wma";
    QFile real(dir.path() + "/ok.wma");
    QVERIFY(real.open(QIODevice::WriteOnly));
    real.close();
    // A QString cannot carry these raw bytes, so the file is created under a plain name and
    // renamed through the C library.
    QCOMPARE(::rename(QFile::encodeName(real.fileName()).constData(), bytes.constData()), 0);
    const QString path = QFile::decodeName(bytes);

    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(QStringLiteral("/media/a.wma"), QStringLiteral("WMA"), 10, 100);
    fixture.add(path, QStringLiteral("WMA"), 10, 100);
    fixture.refresh();
    // With the list green, the refusal can only come from the name, not from the status check.
    QCOMPARE(fixture.list.status(), ListStatus::Green);

    bool dialogOpened = false;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        if (auto *dialog = qobject_cast<ChooseOutputSettings *>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    RequestJoin(fixture.context, nullptr);
    QCoreApplication::processEvents();
    QVERIFY(!dialogOpened);
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    const QString text = fixture.platform.messages.lastText();
    // Items are numbered from 1 in the message, and the bad path was added second.
    QVERIFY2(text.contains(QStringLiteral("item 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("not valid UTF-8")), qPrintable(text));
    QCOMPARE(fixture.platform.messages.shown.constFirst().icon, MessageIcon::Critical);
}

void TestJoinRequest::handOverRunsTheJoin()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media");
    QTemporaryDir media;
    QVERIFY(media.isValid());
    const QString first = media.filePath(QStringLiteral("one.wma"));
    const QString second = media.filePath(QStringLiteral("two.wav"));
    QVERIFY(TestMedia::makeAudio(first, 1.0));
    QVERIFY(TestMedia::makeAudio(second, 1.0));
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(first, QStringLiteral("WMA"), 1);
    fixture.add(second, QStringLiteral("PCM"), 1);
    fixture.refresh();
    const QString output = media.filePath(QStringLiteral("out/joined.wma"));
    QVERIFY(QDir().mkpath(media.filePath(QStringLiteral("out"))));
    // Prepared answer for the save dialog that ChooseOutputLocation() brings up; the folder
    // already exists by then.
    fixture.platform.fileDialogs.saveAnswers << output;
    const QString brokenProfile = media.filePath(QStringLiteral("broken.prx"));
    {
        QFile file(brokenProfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profile");
    }
    fixture.platform.fileDialogs.openAnswers << QStringList{brokenProfile};

    QWidget mainWindow;
    // Serves as a once-only flag for the first branch below, and turns null by itself if the
    // dialog is destroyed.
    QPointer<ChooseOutputSettings> dialog;
    bool dialogHiddenForWizard = false;
    bool joinButtonDisabled = false;
    bool ownedByMainWindow = false;
    QString finalSize;
    // A repeating timer, since two windows appear in turn and the join takes an unknown time; it
    // keeps ticking inside their nested event loops.
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *settings = qobject_cast<ChooseOutputSettings *>(modal); settings && !dialog) {
            dialog = settings;
            settings->ChooseOutputLocation();
            // A custom path left in its box is not used once the built-in option is chosen again.
            settings->findChild<QRadioButton *>(QStringLiteral("optChooseCustomProfile"))->click();
            settings->ChooseCustomProfile();
            settings->findChild<QRadioButton *>(QStringLiteral("optChooseExistingProfile"))->click();
            // Clicked from a fresh event: the click does not return until the join window closes.
            QTimer::singleShot(0, settings->findChild<QPushButton *>(QStringLiteral("cmdJoinFiles")),
                               &QPushButton::click);
        } else if (auto *wizard = qobject_cast<JoinWizard *>(modal); wizard && wizard->isFinished()) {
            // Everything is read before the click on CancelButton, which closes the window and
            // lets RequestJoin unwind.
            dialogHiddenForWizard = dialog && !dialog->isVisible();
            joinButtonDisabled = dialog && !dialog->findChild<QPushButton *>(QStringLiteral("cmdJoinFiles"))->isEnabled();
            ownedByMainWindow = wizard->parentWidget() == &mainWindow;
            finalSize = wizard->findChild<QLabel *>(QStringLiteral("WrittenSizeLabel"))->text();
            wizard->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        }
    });
    driver.start();
    RequestJoin(fixture.context, &mainWindow);
    driver.stop();

    // Also shows that the broken profile was never used.
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));
    QVERIFY(dialogHiddenForWizard);
    QVERIFY(joinButtonDisabled);
    QVERIFY(ownedByMainWindow);
    QVERIFY(QFile::exists(output));
    // Dividing by 1024.0 keeps the fraction for rounding: 20000 bytes give 19.53 and so 20, where
    // integer division would give 19.
    QCOMPARE(finalSize, FormatKilobytes(std::llround(QFileInfo(output).size() / 1024.0)));
    // The folder of the chosen output is remembered with its trailing slash and without the file
    // name.
    QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("JoinFiles")),
             media.filePath(QStringLiteral("out/")));
}

// Creates the QApplication that the widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestJoinRequest)
#include "tst_join_request.moc"
