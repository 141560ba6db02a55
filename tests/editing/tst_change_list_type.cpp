/*
 * Checks how ChangeListType() switches a list between WMA and WMV, using fakes for the message box
 * and the save dialog. An empty list has to switch without a question. A filled one is run once
 * for each row of answers_data(), which pairs the user's answers with the expected outcome:
 * whether the list was cleared and switched, and whether a file was written.
 */
#include "application_settings.h"
#include "change_list_type.h"
#include "editing_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestChangeListType : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Keeps the settings in the temporary folder, away from the real ones of whoever runs the
    // tests.
    void initTestCase() { SetApplicationSettingsPath(dir_.path()); }

    void emptyListSwitchesAtOnce()
    {
        EditingFixture f(QStringLiteral("WMA"));
        // With no items there is nothing to save, hence no question. The two calls go from WMA to
        // WMV and back, with 7 and then 13 columns, the last at index 12.
        ChangeListType(f.context);
        QVERIFY(f.platform.messages.shown.isEmpty());
        QCOMPARE(f.list.listTypeText(), QStringLiteral("WMV"));
        QCOMPARE(f.list.columns().size(), 7);
        ChangeListType(f.context);
        QCOMPARE(f.list.listTypeText(), QStringLiteral("WMA"));
        QCOMPARE(f.list.columns().size(), 13);
        QCOMPARE(f.list.columns().at(12), QStringLiteral("Hertz"));
    }

    void answers_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("listPath");    // "" untitled, "bound" a file in dir_, "unwritable"
        QTest::addColumn<QString>("dialogAnswer");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("saved");
        // Two rows keep the old list: Cancel, and a Yes whose file cannot be written, where
        // switching would lose the items. A cancelled save dialog does not stop the change.
        QTest::newRow("Cancel") << MessageAnswer::Cancel << "bound" << "" << false << false;
        QTest::newRow("No") << MessageAnswer::No << "bound" << "" << true << false;
        QTest::newRow("Yes on a bound list") << MessageAnswer::Yes << "bound" << "" << true << true;
        QTest::newRow("Yes, untitled, save dialog cancelled") << MessageAnswer::Yes << "" << "" << true << false;
        QTest::newRow("Yes, untitled, saved") << MessageAnswer::Yes << "" << "chosen.swl" << true << true;
        QTest::newRow("Yes, but the file cannot be written") << MessageAnswer::Yes << "unwritable" << "" << false
                                                             << false;
    }
    void answers()
    {
        // The fetched names must match the column strings in answers_data() exactly, as must the
        // types.
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, listPath);
        QFETCH(QString, dialogAnswer);
        QFETCH(bool, changed);
        QFETCH(bool, saved);

        EditingFixture f(QStringLiteral("WMV"));
        f.addPath(QStringLiteral("/m/a.wmv"));
        f.addPath(QStringLiteral("/m/b.wmv"));
        QString bound;
        if (listPath == QLatin1String("bound"))
            bound = dir_.filePath(QStringLiteral("bound.swl"));
        else if (listPath == QLatin1String("unwritable"))
            bound = dir_.filePath(QStringLiteral("no such folder/list.swl"));
        // The rows share dir_, so a file left by an earlier row would make a row that expects no
        // file fail.
        if (!bound.isEmpty())
            QFile::remove(bound);
        f.list.setListPath(bound);
        const QString chosen = dialogAnswer.isEmpty() ? QString() : dir_.filePath(dialogAnswer);
        // An empty path plays the part of a cancelled save dialog. Both answers are queued before
        // the call, since the fakes have to reply while it runs.
        f.platform.fileDialogs.saveAnswers << chosen;
        f.platform.messages.answers << answer;

        ChangeListType(f.context);

        const auto question = f.platform.messages.shown.constFirst();
        QCOMPARE(question.text, QStringLiteral("Warning: this action will clear your list, and then change the type of "
                                               "list.\n\nWould you like to save your list first?"));
        QCOMPARE(question.icon, MessageIcon::Warning);
        QCOMPARE(question.buttons, MessageButtons::YesNoCancel);

        // The list starts as WMV with 2 items and 7 columns; a completed change leaves WMA with 0
        // items and 13 columns.
        QCOMPARE(f.list.count(), changed ? 0 : 2);
        QCOMPARE(f.list.listTypeText(), changed ? QStringLiteral("WMA") : QStringLiteral("WMV"));
        QCOMPARE(f.list.columns().size(), changed ? 13 : 7);
        QCOMPARE(f.list.countText(), changed ? QStringLiteral("0") : QStringLiteral("2"));
        // A bound list is saved to its own file and an untitled one to the chosen path. If both
        // are empty, the test below counts as not saved.
        const QString savedPath = bound.isEmpty() ? chosen : bound;
        QCOMPARE(!savedPath.isEmpty() && QFile::exists(savedPath), saved);
        if (saved) {
            // The old type and the first item must be in the file, which shows that saving came
            // before the list was cleared and switched.
            QFile file(savedPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().startsWith("SWL List v1.0\r\n<WMV>\r\na.wmv|"));
        }
        // The change itself leaves the binding to a file alone.
        QCOMPARE(f.list.listPath(), bound.isEmpty() && saved ? chosen : bound);
    }
};

// The fakes replace the dialogs, so the tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestChangeListType)
#include "tst_change_list_type.moc"
