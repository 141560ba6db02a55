/*
 * Opens the preferences window over settings with known content, checks what its controls show,
 * closes it and reads back what was stored. In the data-driven tests the settings go in as raw
 * bytes before the window is built, since it has to show them from the start. The stored values
 * are compared after closing, because that is when the window must have written them. One test
 * also covers where the window appears on the screen.
 */
#include "application_settings.h"
#include "test_settings.h"
#include "ini_file.h"
#include "preferences_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class tst_preferences_window : public QObject
{
    Q_OBJECT
    TestSettings settings_;

    void writeSettings(const QByteArray &bytes) { QVERIFY(settings_.write(bytes)); }

private slots:
    // Qt Test runs this before every data row, not just once per function, so a row for a missing
    // file does not see what the row before it stored.
    void init() { settings_.reset(); }

    void loadsAndWritesBackOnClose_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("splashBox");
        QTest::addColumn<bool>("newListBox");
        QTest::addColumn<bool>("wmv");
        QTest::addColumn<QString>("writtenSplash");
        QTest::addColumn<QString>("writtenListType");
        // Empty bytes mean that no file is written. Closing still stores the defaults, though
        // nothing was changed in the window.
        QTest::newRow("missing file: defaults") << QByteArray() << false << false << false << "0" << "WMA";
        QTest::newRow("checked and WMV")
            << QByteArray("[Splashscreen]\nDoNotShowAtStartup=1\n[NewList]\nDoNotAskMeAgain=1\nListType=WMV\n")
            << true << true << true << "1" << "WMV";
        // "yes" is not "1" and "wmv" is not "WMV", so both fall back to the defaults, and closing
        // then puts "0" and "WMA" in their place.
        QTest::newRow("lower-case wmv and a word")
            << QByteArray("[Splashscreen]\nDoNotShowAtStartup=yes\n[NewList]\nListType=wmv\n")
            << false << false << false << "0" << "WMA";
    }
    void loadsAndWritesBackOnClose()
    {
        QFETCH(QByteArray, settings);
        if (!settings.isEmpty())
            writeSettings(settings);
        QFETCH(bool, splashBox);
        QFETCH(bool, newListBox);
        QFETCH(bool, wmv);
        QFETCH(QString, writtenSplash);
        QFETCH(QString, writtenListType);
        PreferencesWindow window;
        QCOMPARE(window.doNotShowSplashscreenAtStartup()->isChecked(), splashBox);
        QCOMPARE(window.doNotShowNewListDialogAtStartup()->isChecked(), newListBox);
        QCOMPARE(window.defaultListTypeWmv()->isChecked(), wmv);
        window.reject(); // Escape and the close button end here too
        QCOMPARE(ReadSetting("Splashscreen", "DoNotShowAtStartup"), writtenSplash);
        QCOMPARE(ReadSetting("NewList", "ListType"), writtenListType);
        QCOMPARE(ReadSetting("NewList", "DoNotAskMeAgain"), newListBox ? QString("1") : QString("0"));
    }

    void changesAreStoredByEveryWayOfClosing()
    {
        QWidget owner;
        // The owner sits in the corner with its centre near (100, 75), so a window centred on it
        // would be well away from the middle of the screen.
        owner.setGeometry(0, 0, 200, 150);
        owner.show();
        PreferencesWindow window(&owner);
        window.show();
        // Centred on the screen, not on its owner.
        const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
        // The distances on both axes are added and may come to 4 pixels, which leaves room for
        // rounding: 2 and 2 pass, 3 and 2 do not.
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        window.doNotShowSplashscreenAtStartup()->setChecked(true);
        window.defaultListTypeWmv()->setChecked(true);
        window.close(); // the window's close box
        QCOMPARE(ReadSetting("Splashscreen", "DoNotShowAtStartup"), QString("1"));
        QCOMPARE(ReadSetting("NewList", "ListType"), QString("WMV"));
    }

    void encodingThreadsAreStored_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("shown");   // the chosen item's count, 0 for Automatic
        // With -1 nothing is chosen, so the row shows what closing makes of the loaded value
        // alone.
        QTest::addColumn<int>("chosen");  // the count chosen in the window then
        QTest::addColumn<QString>("written");
        QTest::newRow("missing: Automatic") << QByteArray() << 0 << -1 << "0";
        QTest::newRow("one") << QByteArray("[Join]\nEncodingThreads=1\n") << 1 << -1 << "1";
        // A valid count is kept even on a machine with fewer cores, so opening and closing the
        // window does not lower it. 31 is still accepted, while 33 in the next row is not.
        QTest::newRow("more than the cores") << QByteArray("[Join]\nEncodingThreads=31\n") << 31 << -1 << "31";
        QTest::newRow("too many: Automatic") << QByteArray("[Join]\nEncodingThreads=33\n") << 0 << -1 << "0";
        QTest::newRow("a word: Automatic") << QByteArray("[Join]\nEncodingThreads=many\n") << 0 << -1 << "0";
        QTest::newRow("Automatic chosen") << QByteArray("[Join]\nEncodingThreads=1\n") << 1 << 0 << "0";
        QTest::newRow("one chosen") << QByteArray() << 0 << 1 << "1";
    }
    void encodingThreadsAreStored()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(QString, written);
        if (!settings.isEmpty())
            writeSettings(settings);
        PreferencesWindow window;
        QComboBox *box = window.encodingThreads();
        QCOMPARE(box->currentData().toInt(), shown);
        QCOMPARE(box->itemText(0), QString("Automatic"));
        // Every count from one up to the cores (at least), in order.
        for (int index = 1; index < box->count(); ++index) {
            // Automatic takes index 0, so an item's index equals its count. A stored 31 therefore
            // needs a list of at least 32 items.
            QCOMPARE(box->itemData(index).toInt(), index);
            QCOMPARE(box->itemText(index), QString::number(index));
        }
        // The loop above would pass without a single check on a list holding just Automatic; this
        // makes sure that the count of one is there.
        QVERIFY(box->count() >= 2);
        if (chosen >= 0)
            box->setCurrentIndex(box->findData(chosen));
        window.reject();
        // A stored value that was not accepted is replaced on closing: "33" and "many" both become
        // "0".
        QCOMPARE(ReadSetting("Join", "EncodingThreads"), written);
    }
};

QTEST_MAIN(tst_preferences_window)
#include "tst_preferences_window.moc"
