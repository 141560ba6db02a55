/*
 * Runs the program's start-up in a throwaway home folder and checks which windows, settings,
 * messages and log files come out of it. Before each test a fresh folder, two environment
 * variables and a default settings template are set up; a test may replace the template or place
 * its own settings file. It then builds a Splashscreen on fake services with an argument list and,
 * except in the palette test, calls load(), which runs the start-up. Because load() can block in a
 * modal dialog, anything that must act on that dialog is queued on a zero-delay timer before the
 * call.
 */
#include "application_settings.h"
#include "file_adding.h"
#include "fake_platform.h"
#include "debug_log.h"
#include "main_window.h"
#include "media_list.h"
#include "new_list_dialog.h"
#include "splashscreen.h"
#include "tips_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Start-up runs the real splash, main window and New List dialog with fake desktop services.
class tst_startup : public QObject
{
    Q_OBJECT
    QTemporaryDir *home_ = nullptr;
    // Worked out in init() from XDG_DATA_HOME but not created there, so a test that places its own
    // Settings.ini must make the folder first.
    QString settingsFolder_;
    QString dataFolder_;

    // A failed QVERIFY here returns from this helper only, and the calling test runs on. The file
    // is closed when f goes out of scope, so the bytes are on disk before start-up reads them.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The template a new user gets: no splash, no question, no tips unless a test asks.
    void writeTemplate(const QByteArray &bytes) { writeFile(dataFolder_ + "/DefaultSettings.ini", bytes); }

    // Answers the modal New List dialog shown during start-up.
    static void answerNewListDialog(std::function<void(NewList *)> answer)
    {
        // Must be queued before load(): the timer fires inside the dialog's own event loop, while
        // load() is still waiting for an answer. The callback is copied into the timer, but locals
        // it captures by reference must live until it has run.
        QTimer::singleShot(0, [answer] {
            auto *dialog = qobject_cast<NewList *>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "the New List dialog is not open");
            answer(dialog);
        });
    }

private slots:
    // Runs before every test function and every data row, so no row sees the settings of the one
    // before. The environment has to be in place before a Splashscreen is built.
    void init()
    {
        // Deleting the old QTemporaryDir also removes its folder from disk; on the first run the
        // pointer is null and nothing happens.
        delete home_;
        home_ = new QTemporaryDir;
        qputenv("XDG_DATA_HOME", (home_->path() + "/data").toUtf8());
        dataFolder_ = home_->path() + "/program";
        QDir().mkpath(dataFolder_);
        qputenv("SPLICEWELL_DATA_DIR", dataFolder_.toUtf8());
        settingsFolder_ = home_->path() + "/data/Corvane/Splicewell";
        // This default lets load() run through without waiting for a user; tests that need the
        // splash, the question or the tips overwrite it.
        writeTemplate("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=1\nListType=WMA\n"
                      "[Tips]\nShowAtStartup=0\nCount=1\nTip1=Only tip\n");
        // The log is reached through static functions, so its state would otherwise carry over
        // from one test to the next.
        DebugLog::stop();
    }
    void cleanupTestCase()
    {
        delete home_;
        home_ = nullptr;
    }
    void cleanup()
    {
        // Catches windows left behind by a test, including one that returned early on a failed
        // check. deleteLater() only queues the deletion, so the pointers in this list stay valid
        // through the loop.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            w->deleteLater();
        QCoreApplication::processEvents();
        DebugLog::stop();
    }

    void firstRunCopiesTemplateAndDebugLogs()
    {
        FakePlatform fake;
        // Starts as true, so the check below passes only if the handler really ran and found the
        // splash hidden.
        bool splashVisibleAtMessage = true;
        Splashscreen splash(fake.services(), {"/debug"});
        // Has to be set between construction and load(): it refers to the splash, and the message
        // comes during load().
        fake.messages.onShow = [&](const FakeMessageBoxes::Shown &) { splashVisibleAtMessage = splash.isVisible(); };
        splash.load();

        QCOMPARE(ApplicationSettingsPath(), settingsFolder_);
        QVERIFY(QFile::exists(settingsFolder_ + "/Settings.ini"));
        QCOMPARE(fake.messages.shown.size(), 1);
        QCOMPARE(fake.messages.shown[0].text, QString("Splicewell is now running in debug-mode."));
        QCOMPARE(fake.messages.shown[0].icon, MessageIcon::Information);
        QVERIFY(!splashVisibleAtMessage);

        QFile log(settingsFolder_ + "/05032007140709.log"); // the fake clock's 5 March 2007, 14:07:09
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after a final line break, so the count below is of
        // real log lines.
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("\tLogFile created on: "));
        QVERIFY(lines[0].endsWith(" 14:07:09")); // the time of the start, with seconds
        QVERIFY(lines[1].endsWith("'DefaultSettings.ini' has been copied to 'AppData\\Settings.ini'."));
    }

    // Start-up once hung for good on a Settings.ini that was a named pipe.
    void settingsPipeIsLeftAlone()
    {
        QDir().mkpath(settingsFolder_);
        // The bytes are kept in a named variable because the watchdog thread uses the same path
        // until it is joined.
        const QByteArray pipe = QFile::encodeName(settingsFolder_ + "/Settings.ini");
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        // Shared with the watchdog thread, hence atomic: done tells it that load() has returned,
        // released tells the test that a reader was found on the pipe.
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        // Lets a reader stuck in opening the pipe go on, so that a failure ends the test.
        std::thread watchdog([&] {
            // Gives load() 200 steps of 50 ms, about 10 seconds, before stepping in, and leaves
            // early once done is set.
            for (int i = 0; i < 200 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (!done) {
                // A non-blocking open for writing fails on a pipe that nobody is reading, so
                // success means that start-up had the pipe open or was stuck opening it. Opening
                // and closing this end lets such a reader continue and meet the end of the data.
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        FakePlatform fake;
        Splashscreen splash(fake.services(), {"/debug"});
        splash.load();
        // The thread is stopped and joined before the first check that follows, because a failed
        // check returns at once and destroying a std::thread that is still joinable ends the whole
        // program.
        done = true;
        watchdog.join();
        QVERIFY(!released);
        // Built-in settings: the splash is shown.
        QVERIFY(!splash.skipped());
        // The template from init() asks for no splash, so a visible one shows that the template's
        // values were not used in place of the pipe.
        QVERIFY(splash.isVisible());
        struct stat st = {};
        QCOMPARE(::stat(pipe.constData(), &st), 0);
        // Still a pipe: start-up neither replaced it with a regular file nor removed it.
        QVERIFY(S_ISFIFO(st.st_mode));
        QFile log(settingsFolder_ + "/05032007140709.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("is not a regular file"));
    }

    void debugSwitchIsExact_data()
    {
        // Debug mode needs "/debug" in lower case as the sole argument; each row breaks that in
        // one way.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("upper case") << QStringList{"/DEBUG"};
        QTest::newRow("more after it") << QStringList{"/debug", "x"};
        QTest::newRow("none") << QStringList{};
    }
    void debugSwitchIsExact()
    {
        QFETCH(QStringList, arguments);
        FakePlatform fake;
        Splashscreen splash(fake.services(), arguments);
        splash.load();
        QVERIFY(fake.messages.shown.isEmpty());
        QVERIFY(DebugLog::logPath().isEmpty());
        QCOMPARE(QDir(settingsFolder_).entryList({"*.log"}).size(), 0);
    }

    void existingSettingsAreKept()
    {
        QDir().mkpath(settingsFolder_);
        // Differs from the template on purpose: there is no [Tips] section, while the template has
        // Tip1, and the type is WMV instead of WMA. Either value from the template would show that
        // this file was overwritten.
        writeFile(settingsFolder_ + "/Settings.ini", "[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=1\nListType=WMV\n");
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        splash.load();
        QCOMPARE(ReadSetting("Tips", "Tip1"), QString()); // the template was not copied over it
        QVERIFY(splash.skipped());
        // "Do not ask me again" with WMV: a WMV list exists and no dialog was shown.
        QVERIFY(splash.mainWindow());
        QCOMPARE(splash.mainWindow()->list().listTypeText(), QString("WMV"));
        // The column count depends on the list type: 7 for WMV here, 13 for WMA in
        // newListDialogAtStartup().
        QCOMPARE(splash.mainWindow()->list().columns().size(), 7);
        QCOMPARE(splash.mainWindow()->windowTitle(), QString("Splicewell - (Untitled List)"));
        QVERIFY(!splash.mainWindow()->context().startingUp);
    }

    void splashWaitsOrFinishesOnClick_data()
    {
        // Each of these values must leave the splash on screen; the value 1, used elsewhere in
        // this class, skips it.
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("2") << QByteArray("2");
        QTest::newRow("absent") << QByteArray();
    }
    void splashWaitsOrFinishesOnClick()
    {
        QFETCH(QByteArray, value);
        QByteArray settings = "[NewList]\nDoNotAskMeAgain=1\n";
        // For the "absent" row the whole section is left out, not written with an empty value.
        if (!value.isEmpty())
            settings += "[Splashscreen]\nDoNotShowAtStartup=" + value + "\n";
        writeTemplate(settings);
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        int finishedCount = 0;
        // Connected before load(), so a signal sent too early, during loading, would be counted as
        // well.
        connect(&splash, &Splashscreen::startupFinished, this, [&] { ++finishedCount; });
        splash.load();
        QVERIFY(splash.isVisible());
        QVERIFY(splash.timer()->isActive());
        QCOMPARE(splash.timer()->interval(), 2000);
        QCOMPARE(splash.versionLabel()->text(), QString("Version: 1.2"));
        // The main window does not exist while the splash waits; the click below creates and shows
        // it.
        QVERIFY(!splash.mainWindow());

        QTest::mouseClick(&splash, Qt::LeftButton);
        QCOMPARE(finishedCount, 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(splash.mainWindow()->isVisible());
        QVERIFY(!splash.timer()->isActive());
        // Called directly in place of the timer, which has already stopped. The count must stay at
        // 1, so finishing twice neither repeats the work nor sends the signal again.
        splash.finishStartup(); // a late tick does nothing
        QCOMPARE(finishedCount, 1);
    }

    // Under a dark palette the texts below the picture are light: their panel must be dark.
    void splashTextsFollowThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("dark") << QColor(32, 32, 32) << QColor(240, 240, 240);
        QTest::newRow("light") << QColor(239, 239, 239) << QColor(0, 0, 0);
    }
    // Draws the splash into an image without calling load(), then measures the pixels where the
    // disclaimer lies. Comparing the darkest and lightest pixel proves contrast without depending
    // on font or letter shapes.
    void splashTextsFollowThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        QPalette palette = splash.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        splash.setPalette(palette);
        const QImage image = splash.grab().toImage();
        const auto labels = splash.findChildren<QLabel *>();
        // The label is found by the start of its text, so rewording the disclaimer means changing
        // this string too.
        const auto disclaimer = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
            return label->text().startsWith(QLatin1String("This program is provided"));
        });
        QVERIFY(disclaimer != labels.end());
        const QRect area = (*disclaimer)->geometry();
        // The panel behind the text, and the text itself, in the palette's colours.
        int darkest = 255;
        // The two extremes start at opposite ends, so the first pixel read replaces both.
        int lightest = 0;
        // QRect's bottom() and right() are the last pixels inside the area, hence <= in both
        // loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int lightness = QColor(image.pixel(x, y)).lightness();
                darkest = std::min(darkest, lightness);
                lightest = std::max(lightest, lightness);
            }
        }
        // The corner pixel is taken as bare panel with no letter on it, so it must have the window
        // colour's lightness.
        QCOMPARE(QColor(image.pixel(area.right(), area.bottom())).lightness(), window.lightness());
        // Lightness differs by 240 - 32 = 208 in the dark row and 239 - 0 = 239 in the light row,
        // so the limit of 150 leaves room for smoothed letter edges.
        QVERIFY2(std::abs(window.lightness() - text.lightness()) > 150, "the palette itself has contrast");
        QVERIFY2(lightest - darkest > 150, qPrintable(QString("the text is hard to see: %1 to %2").arg(darkest).arg(lightest)));
    }

    void splashTimerFinishesStartup()
    {
        writeTemplate("[NewList]\nDoNotAskMeAgain=1\n");
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        splash.load();
        // Changing the interval of a running timer restarts it, so the test need not wait the
        // usual 2000 ms. QTRY_VERIFY then runs the event loop, without which the timer could not
        // fire.
        splash.timer()->setInterval(10);
        QTRY_VERIFY(splash.finished());
        QVERIFY(splash.mainWindow()->isVisible());
    }

    void newListDialogAtStartup()
    {
        // The template offers WMV and the callback picks WMA, so the final checks tell the user's
        // choice from the default.
        writeTemplate("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=0\nListType=WMV\n");
        FakePlatform fake;
        bool checked = false;
        answerNewListDialog([&](NewList *dialog) {
            QVERIFY(dialog->doNotAskMeAgain()->isVisible());
            QVERIFY(!dialog->cancelButton()->isEnabled());
            QVERIFY(dialog->optionWmv()->isChecked());
            dialog->optionWma()->setChecked(true);
            dialog->close(); // refused while starting up, yet the two settings are written
            QVERIFY(dialog->isVisible());
            QCOMPARE(ReadSetting("NewList", "ListType"), QString("WMA"));
            // Escape is a second way out of a dialog and must be refused as well, since start-up
            // needs an answer.
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            dialog->optionWma()->setChecked(true);
            dialog->doNotAskMeAgain()->setChecked(true);
            // Return accepts the dialog and lets the waiting load() go on.
            QTest::keyClick(dialog, Qt::Key_Return);
            checked = true;
        });
        Splashscreen splash(fake.services(), {});
        splash.load();
        QVERIFY(checked);
        QCOMPARE(splash.mainWindow()->list().listTypeText(), QString("WMA"));
        QCOMPARE(splash.mainWindow()->list().columns().size(), 13);
        QCOMPARE(ReadSetting("NewList", "DoNotAskMeAgain"), QString("1"));
        QCOMPARE(ReadSetting("NewList", "ListType"), QString("WMA"));
    }

    void tipsAtStartup_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("shown");
        // Only "1" shows the tips. The window is created in all three rows, and the setting
        // decides just whether it is visible.
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("word") << QByteArray("yes") << false;
    }
    void tipsAtStartup()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, shown);
        writeTemplate("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=1\n[Tips]\nCount=1\nTip1=Hi\nShowAtStartup="
                      + value + "\n");
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        splash.load();
        QVERIFY(splash.tipsWindow());
        QCOMPARE(splash.tipsWindow()->isVisible(), shown);
    }

    void filesOnTheCommandLineReplaceTheQuestion_data()
    {
        // The columns after the arguments are the expected list type, the names in list order,
        // whether the list keeps a file path, and the files refused. x.wmv and y.mpg come from the
        // contents of the list file, not from the command line.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("boundToList");
        QTest::addColumn<QStringList>("leftOut");
        QTest::newRow("list file") << QStringList{"party.swl"} << "WMV" << QStringList{"x.wmv", "y.mpg"} << true
                                   << QStringList();
        QTest::newRow("list file by its first line") << QStringList{"party.list"} << "WMV"
                                                      << QStringList{"x.wmv", "y.mpg"} << true << QStringList();
        // The given order is kept, not sorted, and an upper-case ending such as .WAV is accepted.
        QTest::newRow("audio files") << QStringList{"b.mp3", "a.WAV", "c.wma"} << "WMA"
                                     << QStringList{"b.mp3", "a.WAV", "c.wma"} << false << QStringList();
        // The first file's type is the list's; the files of the other type are left out, named.
        QTest::newRow("video after audio") << QStringList{"b.mp3", "clip.mpg", "c.wma", "d.WMV"} << "WMA"
                                           << QStringList{"b.mp3", "c.wma"} << false << QStringList{"clip.mpg", "d.WMV"};
        QTest::newRow("audio after video") << QStringList{"b.wmv", "a.wma"} << "WMV" << QStringList{"b.wmv"} << false
                                           << QStringList{"a.wma"};
        QTest::newRow("list file and media") << QStringList{"party.swl", "z.wmv"} << "WMV"
                                             << QStringList{"x.wmv", "y.mpg", "z.wmv"} << true << QStringList();
        QTest::newRow("list file and the other type") << QStringList{"party.swl", "z.wma", "w.mpeg"} << "WMV"
                                                      << QStringList{"x.wmv", "y.mpg", "w.mpeg"} << true
                                                      << QStringList{"z.wma"};
        // other.swl is an empty WMA list, so a WMV result shows that the first file won; the
        // second is dropped without a message.
        QTest::newRow("several list files open the first") << QStringList{"party.swl", "other.swl"} << "WMV"
                                                           << QStringList{"x.wmv", "y.mpg"} << true << QStringList();
    }
    void filesOnTheCommandLineReplaceTheQuestion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, type);
        QFETCH(QStringList, names);
        QFETCH(bool, boundToList);
        QFETCH(QStringList, leftOut);
        // Without files the New List dialog would ask; with them it must not.
        writeTemplate("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=0\nListType=WMA\n");
        // The first line marks a list file, the second gives its type, and each later line is one
        // entry with fields split by "|". The test creates none of the media files named here.
        const QByteArray list = "SWL List v1.0\r\n<WMV>\r\n"
                                "x.wmv|1 KB||/m/x.wmv|WMV3|320x240|5 seconds\r\n"
                                "y.mpg|2 KB||/m/y.mpg|MPEG Video|320x240|6 seconds\r\n";
        writeFile(home_->filePath("party.swl"), list);
        writeFile(home_->filePath("party.list"), list);
        writeFile(home_->filePath("other.swl"), "SWL List v1.0\r\n<WMA>\r\n");
        // Relative names are taken from the folder the program was started in.
        const QString started = QDir::currentPath();
        // Must come before load(), which resolves the relative names. The old folder is restored
        // before any check can return early, as init() later deletes this one.
        QDir::setCurrent(home_->path());
        bool asked = false;
        // If the dialog does open, Return closes it, so the test fails on asked instead of hanging
        // in load().
        QTimer::singleShot(0, [&asked] {
            if (auto *dialog = qobject_cast<NewList *>(QApplication::activeModalWidget())) {
                asked = true;
                QTest::keyClick(dialog, Qt::Key_Return);
            }
        });
        FakePlatform fake;
        Splashscreen splash(fake.services(), arguments);
        splash.load();
        QDir::setCurrent(started);
        // The watcher above saw no dialog; let it run so it cannot outlive the test.
        QCoreApplication::processEvents();

        QVERIFY(!asked);
        MediaList &shown = splash.mainWindow()->list();
        // Adding files may go on after load() has returned, so the list is compared only once that
        // work has ended.
        QTRY_VERIFY(!IsAdding(splash.mainWindow()->context()));
        QCOMPARE(shown.listTypeText(), type);
        QStringList got;
        // List positions count from 1, and column 0 holds the name.
        for (int pos = 1; pos <= shown.count(); ++pos)
            got << shown.cell(pos, 0);
        QCOMPARE(got, names);
        QCOMPARE(shown.listPath().isEmpty(), !boundToList);
        // Checks that a bare name such as b.mp3 became a full path in the start folder. Entries
        // from a list file carry their own /m/ paths, so they are not checked this way.
        if (!boundToList)
            QCOMPARE(shown.filepath(1), home_->filePath(names.constFirst()));
        QCOMPARE(shown.countText(), QString::number(names.size()));
        QVERIFY(!splash.mainWindow()->isProgressVisible());
        // One message names every file left out; none when all fit.
        QCOMPARE(fake.messages.shown.size(), leftOut.isEmpty() ? 0 : 1);
        for (const QString &name : leftOut)
            QVERIFY2(fake.messages.lastText().contains(name), qPrintable(fake.messages.lastText()));
        if (!leftOut.isEmpty())
            QVERIFY(fake.messages.lastText().startsWith("These files are not of the list's type (" + type + ")"));
    }

    void welcomeTipIsUsedAtFirstStartEvenWhenTipsAreHidden()
    {
        writeTemplate("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=1\n"
                      "[Tips]\nShowAtStartup=0\nCount=2\nTip1=A\nTip2=B\nShowWelcomeTip=True\nWelcomeTip=2\n");
        FakePlatform fake;
        Splashscreen splash(fake.services(), {});
        splash.load();
        // The tips window stays hidden, so the switch going from True to False is the evidence
        // that the welcome tip was chosen and used up.
        QCOMPARE(ReadSetting("Tips", "ShowWelcomeTip"), QString("False"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
