/*
 * Checks how typed keys turn into the text of the settings file and back. Values go in by one
 * route and are checked by the other: raw text is written and read through Settings::Read, or
 * Settings::Write is called and the raw text compared. The settings folder is set once for the
 * whole run, and the file is removed before every test and data row.
 */
#include "application_settings.h"
#include "ini_file.h"
#include "setting_keys.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each kind of key reads what earlier versions stored in it, and writes the same form back.
class TestSettingKeys : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the path set in initTestCase stays valid for every
    // test.
    QTemporaryDir dir_;

    void store(const Settings::CheckKey &key, const QString &value) { WriteIniValue(key.section, key.key, value, SettingsFilePath()); }
    // Takes section and key as plain text, unlike store, so that a changed name inside a key shows
    // up as a failure.
    QString stored(const QString &section, const QString &key) { return ReadIniValue(section, key, SettingsFilePath()); }

private slots:
    void initTestCase() { SetApplicationSettingsPath(dir_.path()); }
    void init() { QFile::remove(SettingsFilePath()); }

    void checkBoxesKeepTheirThreeStates_data()
    {
        QTest::addColumn<QString>("storedValue");
        QTest::addColumn<int>("state"); // -1: nothing, the box stays as it is
        QTest::addColumn<bool>("checked");
        QTest::newRow("clear") << "0" << int(Qt::Unchecked) << false;
        QTest::newRow("checked") << "1" << int(Qt::Checked) << true;
        // Greyed is a state of its own that is kept in the file, but for IsChecked it does not
        // count as checked.
        QTest::newRow("greyed") << "2" << int(Qt::PartiallyChecked) << false;
        // An empty value reads the same as a missing key, so it stands for one here.
        QTest::newRow("absent") << "" << -1 << false;
        QTest::newRow("another number") << "3" << -1 << false;
        QTest::newRow("a word") << "True" << -1 << false;
    }
    void checkBoxesKeepTheirThreeStates()
    {
        QFETCH(QString, storedValue);
        QFETCH(int, state);
        QFETCH(bool, checked);
        store(Settings::kSkipDamaged, storedValue);
        const std::optional<Qt::CheckState> read = Settings::Read(Settings::kSkipDamaged);
        // No check state is negative, so -1 can stand for "nothing read" without being mistaken
        // for one.
        QCOMPARE(read ? int(*read) : -1, state);
        QCOMPARE(Settings::IsChecked(Settings::kSkipDamaged), checked);
        // Without a state there is nothing to write back. The others must return to the same text:
        // "2" is read as partially checked and written as "2".
        if (read) {
            Settings::Write(Settings::kSkipDamaged, *read);
            QCOMPARE(stored("Join", "SkipDamaged"), storedValue);
        }
    }

    void eachKindWritesItsOwnForm()
    {
        // The key, not the type of the value, decides the form: true becomes "1" for this check
        // box, while false becomes "False" for the flag below.
        Settings::Write(Settings::kEvenOutLoudness, true);
        Settings::Write(Settings::kShowWelcomeTip, false);
        Settings::Write(Settings::kEncodingThreads, 4);
        Settings::Write(Settings::kNewListType, ListType::Video);
        Settings::Write(Settings::ColumnWidthsKey(ListType::Audio), QStringLiteral("200,80"));
        QCOMPARE(stored("Join", "EvenOutLoudness"), QStringLiteral("1"));
        QCOMPARE(stored("Tips", "ShowWelcomeTip"), QStringLiteral("False"));
        QCOMPARE(stored("Join", "EncodingThreads"), QStringLiteral("4"));
        QCOMPARE(stored("NewList", "ListType"), QStringLiteral("WMV"));
        QCOMPARE(stored("Columns", "WMA"), QStringLiteral("200,80"));
    }

    void flagsNumbersAndListTypesReadAsBefore()
    {
        const QString file = SettingsFilePath();
        // Only exactly "True" is true; a number with spaces is a number; any list type but "WMV"
        // is the built-in audio list.
        WriteIniValue("Tips", "ShowWelcomeTip", "true", file);
        WriteIniValue("Tips", "WelcomeTip", " 3 ", file);
        WriteIniValue("Tips", "Count", "many", file);
        WriteIniValue("NewList", "ListType", "wmv", file);
        QVERIFY(!Settings::Read(Settings::kShowWelcomeTip));
        QCOMPARE(Settings::Read(Settings::kWelcomeTip), std::optional<int>(3));
        // Text that is no number gives an empty optional, not 0, so the caller can tell it from a
        // stored zero.
        QCOMPARE(Settings::Read(Settings::kTipCount), std::optional<int>());
        QCOMPARE(Settings::Read(Settings::kNewListType), ListType::Audio);
        WriteIniValue("Tips", "ShowWelcomeTip", "True", file);
        QVERIFY(Settings::Read(Settings::kShowWelcomeTip));
        // No Tip0 was stored, so the text is empty. The number is added to the name: TipKey(12)
        // below reads "Tip12".
        QCOMPARE(Settings::Read(Settings::TipKey(0)).isEmpty(), true);
        WriteIniValue("Tips", "Tip12", "Drag files onto the list.", file);
        QCOMPARE(Settings::Read(Settings::TipKey(12)), QStringLiteral("Drag files onto the list."));
    }
};

QTEST_GUILESS_MAIN(TestSettingKeys)
#include "tst_setting_keys.moc"
