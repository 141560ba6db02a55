/*
 * Checks how the tips window picks a tip, cuts long text and saves its check box. Every test
 * starts from reset settings, and the window tests write a [Tips] section before building the
 * window, because the constructor already chooses a tip. A fixed number passed in as the draw
 * makes the choice predictable.
 */
#include "application_settings.h"
#include "test_settings.h"
#include "tips_window.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

class tst_tips_window : public QObject
{
    Q_OBJECT
    TestSettings settings_;

    // A failed write returns from this helper only; the test itself continues.
    void writeSettings(const QByteArray &bytes) { QVERIFY(settings_.write(bytes)); }
    static QString errorText()
    {
        return QStringLiteral("Error while trying to input [Tips] section. Please, re-install Splicewell!");
    }

private slots:
    void init() { settings_.reset(); }

    // The tip number is count times r, rounded with halves going to the even number, and never
    // below 1. For example 10 x 0.35 = 3.5 gives 4, while 2 x 0.25 = 0.5 gives 0 and is raised to
    // 1.
    void tipNumberForDraw_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("tip");
        QTest::newRow("zero count") << 0 << 0.7 << 1;
        QTest::newRow("one tip") << 1 << 0.99 << 1;
        QTest::newRow("two: low draw rounds to 0, taken as 1") << 2 << 0.2 << 1;
        QTest::newRow("two: 0.5 rounds to even 0") << 2 << 0.25 << 1;
        QTest::newRow("two: middle") << 2 << 0.7 << 1;
        QTest::newRow("two: 1.5 rounds to even 2") << 2 << 0.75 << 2;
        QTest::newRow("ten: 2.5 rounds to 2") << 10 << 0.25 << 2;
        QTest::newRow("ten: 3.5 rounds to 4") << 10 << 0.35 << 4;
        QTest::newRow("ten: top") << 10 << 0.999 << 10;
    }
    void tipNumberForDraw()
    {
        QFETCH(int, count);
        QFETCH(double, r);
        QFETCH(int, tip);
        QCOMPARE(TipNumberForDraw(count, r), tip);
    }

    void choosesTipsFromSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("shown");
        // The ShowWelcomeTip value stored after the first choice; "later" is the text after a
        // second one.
        QTest::addColumn<QString>("welcomeAfter");
        QTest::addColumn<QString>("later");
        QTest::newRow("count absent, Tip1 present") << QByteArray("[Tips]\nTip1=First\n") << 0.9 << "First" << "" << "First";
        QTest::newRow("count absent, no Tip1") << QByteArray("[Tips]\nTip2=Second\n") << 0.9 << errorText() << "" << errorText();
        QTest::newRow("drawn tip") << QByteArray("[Tips]\nCount=3\nTip1=A\nTip2=B\nTip3=C\n") << 0.9 << "C" << "" << "C";
        QTest::newRow("welcome tip used once")
            << QByteArray("[Tips]\nCount=3\nTip1=A\nTip2=B\nTip3=C\nShowWelcomeTip=True\nWelcomeTip=3\n") << 0.1 << "C" << "False" << "A";
        QTest::newRow("lower-case true is not the welcome switch")
            << QByteArray("[Tips]\nCount=3\nTip1=A\nTip2=B\nTip3=C\nShowWelcomeTip=true\nWelcomeTip=3\n") << 0.1 << "A" << "true" << "A";
        // The switch is used up even without a WelcomeTip number, and the draw decides: 3 x 0.5 =
        // 1.5 rounds to 2, tip B.
        QTest::newRow("welcome without number keeps the draw")
            << QByteArray("[Tips]\nCount=3\nTip1=A\nTip2=B\nTip3=C\nShowWelcomeTip=True\n") << 0.5 << "B" << "False" << "B";
    }
    void choosesTipsFromSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(double, draw);
        QFETCH(QString, shown);
        QFETCH(QString, welcomeAfter);
        QFETCH(QString, later);
        writeSettings(settings);
        auto *window = new TipsWindow([draw] { return draw; });
        QCOMPARE(window->tipText()->toPlainText(), shown);
        // Read before the second ChooseTip(), so the change is known to come from the
        // constructor's choice.
        QCOMPARE(ReadSetting("Tips", "ShowWelcomeTip"), welcomeAfter);
        window->ChooseTip(); // the welcome tip is used once; later choices come from the draw
        QCOMPARE(window->tipText()->toPlainText(), later);
        delete window;
    }

    void longTipIsCut()
    {
        writeSettings("[Tips]\nCount=1\nTip1=" + QByteArray(300, 'x') + "\n");
        TipsWindow window;
        // Of the 300 characters written, the first 254 at most are shown.
        QCOMPARE(window.tipText()->toPlainText().size(), 254);
    }

    void closingStoresShowAtStartup()
    {
        writeSettings("[Tips]\nShowAtStartup=1\nCount=1\nTip1=A\n");
        // Created with new because closing the window deletes it; the test must not delete it or
        // touch it after the key press.
        auto *window = new TipsWindow;
        QVERIFY(window->showAtStartup()->isChecked());
        window->show();
        window->showAtStartup()->setChecked(false);
        QTest::keyClick(window, Qt::Key_Escape); // closes and deletes itself
        QCOMPARE(ReadSetting("Tips", "ShowAtStartup"), QString("0"));
    }
};

QTEST_MAIN(tst_tips_window)
#include "tst_tips_window.moc"
