/*
 * Checks the dialog that filters a list by the value of one column, keeping or removing the
 * matching rows. Choosing a column fills the value box with that column's distinct values, and
 * Finish then walks the list, shows its progress and calls the context's yield function, through
 * which a run can be stopped. The tests find the controls by object name, click or type as a user
 * would, and compare the remaining paths. With the yield interval at 0 the function is called for
 * each item, which makes the runs countable.
 */
#include "column_values.h"
#include "editing_fixture.h"
#include "remove_wizard.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

constexpr int kGenre = 9;   // in a WMA list

} // namespace

class TestRemoveWizard : public QObject
{
    Q_OBJECT

    static void fillGenres(EditingFixture &f, const QStringList &genres)
    {
        // The path is the item's starting position, /1, /2 and so on, so the paths left after a
        // filter tell which rows survived.
        for (int i = 0; i < genres.size(); ++i) {
            const int pos = f.addPath(QStringLiteral("/%1").arg(i + 1));
            f.list.setCell(pos, kGenre, genres.at(i));
        }
    }

    template <typename T> static T *child(RemoveWizard &wizard, const char *name)
    {
        // findChild() gives null for an unknown name and the tests use the result directly, so the
        // object names in the dialog must stay as they are.
        return wizard.findChild<T *>(QString::fromLatin1(name));
    }

private slots:
    void valuesInOrderOfFirstOccurrence()
    {
        EditingFixture f;
        // Pop and pop count as two values, and the empty genre is a value too, so six items give
        // five entries.
        fillGenres(f, {"Pop", "Jazz", "Pop", "Rock", "pop", ""});
        QCOMPARE(CollectColumnValues(f.list, kGenre), (QStringList{"Pop", "Jazz", "Rock", "pop", ""}));

        RemoveWizard wizard(f.context);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Remove Wizard"));
        auto *column = child<QComboBox>(wizard, "ColumnToCheck");
        auto *value = child<QComboBox>(wizard, "ValueToCheck");
        QCOMPARE(Items(column), f.list.columns());
        QCOMPARE(column->currentIndex(), 0);
        // The first column's values are the file names.
        QCOMPARE(Items(value), (QStringList{"1", "2", "3", "4", "5", "6"}));
        // A late entry is picked first to show that changing the column goes back to the first
        // value and does not keep index 4.
        value->setCurrentIndex(4);
        column->setCurrentIndex(kGenre);
        QCOMPARE(Items(value), (QStringList{"Pop", "Jazz", "Rock", "pop", ""}));
        QCOMPARE(value->currentIndex(), 0);
        QVERIFY(child<QRadioButton>(wizard, "KeepMatchingRows")->isChecked());
        QCOMPARE(child<QRadioButton>(wizard, "KeepMatchingRows")->text(), QStringLiteral("Keep Rows"));
        QCOMPARE(child<QRadioButton>(wizard, "RemoveMatchingRows")->text(), QStringLiteral("Remove Rows"));
        QCOMPARE(child<QPushButton>(wizard, "FinishButton")->text(), QStringLiteral("&Finish"));
        QCOMPARE(child<QPushButton>(wizard, "CancelButton")->text(), QStringLiteral("&Cancel"));
        // The dialog has not been shown, so isVisible() would be false for its controls anyway;
        // isHidden() tells whether the bar itself was hidden.
        QVERIFY(child<QProgressBar>(wizard, "ProgressBar")->isHidden());
        QStringList labels;
        for (const QLabel *label : wizard.findChildren<QLabel *>())
            labels << label->text();
        for (const char *text : {"Remove Wizard", "Remove unwanted files...", "Get values from the following column:",
                                 "Check rows for the following value:", "Action to apply on matching-rows:"})
            QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("genres");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("left");
        const QStringList genres{"Pop", "Jazz", "Pop", "Rock"};
        QTest::newRow("keep Jazz") << genres << "Jazz" << true << QStringList{"/2"};
        QTest::newRow("remove Pop") << genres << "Pop" << false << QStringList{"/2", "/4"};
        // With the case ignored both rows would match and the list would end up empty; here just
        // the second row goes.
        QTest::newRow("letter case matters") << QStringList{"Pop", "pop"} << "pop" << false << QStringList{"/1"};
        QTest::newRow("keep a value every item has") << QStringList{"Pop", "Pop"} << "Pop" << true
                                                     << QStringList{"/1", "/2"};
        QTest::newRow("remove a value every item has") << QStringList{"Pop", "Pop"} << "Pop" << false
                                                       << QStringList{};
    }
    void filters()
    {
        QFETCH(QStringList, genres);
        QFETCH(QString, value);
        QFETCH(bool, keep);
        QFETCH(QStringList, left);
        EditingFixture f;
        fillGenres(f, genres);
        RemoveWizard wizard(f.context);
        wizard.setYieldInterval(0);
        int yields = 0;
        f.context.yield = [&] { ++yields; };
        // The column comes first, because changing it refills the value box and resets its choice.
        child<QComboBox>(wizard, "ColumnToCheck")->setCurrentIndex(kGenre);
        auto *values = child<QComboBox>(wizard, "ValueToCheck");
        // findText() with a fixed string ignores letter case unless told otherwise, so looking for
        // pop could pick Pop.
        values->setCurrentIndex(values->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        child<QRadioButton>(wizard, keep ? "KeepMatchingRows" : "RemoveMatchingRows")->setChecked(true);
        // Shown first, so that the check for an invisible dialog at the end proves that finishing
        // closed it.
        wizard.show();
        QTest::mouseClick(child<QPushButton>(wizard, "FinishButton"), Qt::LeftButton);

        QCOMPARE(f.paths(), left);
        QCOMPARE(f.list.countText(), QString::number(left.size()));
        // One yield for each item the run started with, including those it removed. The progress
        // bar counts the same way, so its maximum does not shrink with the list.
        QCOMPARE(yields, genres.size());
        auto *progress = child<QProgressBar>(wizard, "ProgressBar");
        QCOMPARE(progress->maximum(), genres.size());
        QCOMPARE(progress->value(), genres.size());
        // True after a complete run as well, so this flag does not tell a finished run from a
        // stopped one.
        QVERIFY(wizard.cancelled());
        QVERIFY(!wizard.isVisible());
        QVERIFY(f.platform.messages.shown.isEmpty());
    }

    void emptyValueIsRefused()
    {
        EditingFixture f;
        // The empty genre is in the first row, so it becomes the chosen value as soon as the
        // column is changed.
        fillGenres(f, {"", "Pop"});
        RemoveWizard wizard(f.context);
        child<QComboBox>(wizard, "ColumnToCheck")->setCurrentIndex(kGenre);
        QCOMPARE(child<QComboBox>(wizard, "ValueToCheck")->currentText(), QString());
        wizard.show();
        QTest::mouseClick(child<QPushButton>(wizard, "FinishButton"), Qt::LeftButton);
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Invalid value selected!"));
        QCOMPARE(f.platform.messages.shown.constFirst().icon, MessageIcon::Exclamation);
        QCOMPARE(f.list.count(), 2);
        // The refusal leaves the dialog open and not cancelled, with the progress bar still
        // hidden, so the user can pick another value.
        QVERIFY(wizard.isVisible());
        QVERIFY(!wizard.cancelled());
        QVERIFY(child<QProgressBar>(wizard, "ProgressBar")->isHidden());
    }

    void keysWhileIdle_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("left");
        // Nothing but the column is set, so the first value, Pop, and the preset Keep Rows apply:
        // /2 with Jazz goes.
        QTest::newRow("Enter finishes") << int(Qt::Key_Return) << QStringList{"/1", "/3"};
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << QStringList{"/1", "/2", "/3"};
    }
    void keysWhileIdle()
    {
        QFETCH(int, key);
        QFETCH(QStringList, left);
        EditingFixture f;
        fillGenres(f, {"Pop", "Jazz", "Pop"});
        RemoveWizard wizard(f.context);
        child<QComboBox>(wizard, "ColumnToCheck")->setCurrentIndex(kGenre);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        auto *values = child<QComboBox>(wizard, "ValueToCheck");
        values->setFocus();
        QTRY_VERIFY(values->hasFocus());
        // The key is sent to the focused value box, not to the dialog, so the box must let Enter
        // and Esc through.
        QTest::keyClick(values, Qt::Key(key));
        QCOMPARE(f.paths(), left);
        QVERIFY(!wizard.isVisible());
        QVERIFY(wizard.cancelled());
    }

    void stopsInTheMiddle_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("title bar close") << "close";
    }
    void stopsInTheMiddle()
    {
        QFETCH(QString, how);
        EditingFixture f;
        fillGenres(f, {"Pop", "Jazz", "Pop", "Jazz", "Pop", "Jazz"});
        RemoveWizard wizard(f.context);
        wizard.setYieldInterval(0);
        child<QComboBox>(wizard, "ColumnToCheck")->setCurrentIndex(kGenre);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        int yields = 0;
        // Called from inside the run, which itself runs inside the click on Finish below. Acting
        // here is like a user who presses Cancel while the list is being filtered.
        f.context.yield = [&] {
            if (++yields != 2)
                return;
            // The choices are locked while the run goes on.
            QVERIFY(!child<QComboBox>(wizard, "ColumnToCheck")->isEnabled());
            QVERIFY(!child<QPushButton>(wizard, "FinishButton")->isEnabled());
            if (how == QLatin1String("button"))
                QTest::mouseClick(child<QPushButton>(wizard, "CancelButton"), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&wizard, Qt::Key_Escape);
            else
                wizard.close();
        };
        // Keep Pop: the last two positions are filtered before the stop.
        QTest::mouseClick(child<QPushButton>(wizard, "FinishButton"), Qt::LeftButton);

        // The run goes from the end: position 6 is Jazz and is removed, 5 is Pop and stays, then
        // the stop takes effect. No third item is looked at, so /2 and /4 remain although they are
        // Jazz as well.
        QCOMPARE(yields, 2);
        QCOMPARE(f.paths(), (QStringList{"/1", "/2", "/3", "/4", "/5"}));
        // What was removed before the stop is not put back, and the count text must match the
        // shortened list.
        QCOMPARE(f.list.countText(), QStringLiteral("5"));
        QCOMPARE(child<QProgressBar>(wizard, "ProgressBar")->value(), 2);
        QVERIFY(wizard.cancelled());
        QVERIFY(!wizard.isVisible());
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestRemoveWizard)
#include "tst_remove_wizard.moc"
