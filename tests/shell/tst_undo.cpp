/*
 * Runs each undoable list command against a real main window whose file dialogs and message boxes
 * give scripted answers. Before each test the window is opened and filled with the same five rows,
 * and the history is reset so that this state counts as unchanged. The tests then start commands
 * by action name and compare the complete rows, the window title and the Undo text before the
 * change, after it, after Undo and after Redo. Later tests look at the same unsaved state from the
 * side of Exit, New List, Open List and saving.
 */
#include "main_window_test.h"
#include "application_settings.h"
#include "endless_adding.h"
#include "fake_platform.h"
#include "file_adding.h"
#include "item_moves.h"
#include "list_change.h"
#include "list_layout.h"
#include "main_window.h"
#include "media_list.h"
#include "media_list_view.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

// Undo and Redo of every change to the list, and what the window does with unsaved changes.
class tst_undo : public MainWindowTest
{
    Q_OBJECT

    QList<QStringList> items()
    {
        QList<QStringList> all;
        // Positions count from 1, so the last one is count() itself: five items are read as 1 to
        // 5.
        for (int pos = 1; pos <= list().count(); ++pos)
            all << list().item(pos);
        return all;
    }
    // Five items: "c", "a", "b", "a" again, and one whose file is gone; the first three exist.
    void fillList()
    {
        // gone.wav is left out and so is never created, which gives Remove Dead Files something to
        // remove.
        for (const QString &name : {"c.wav", "a.wav", "b.wav"}) {
            QFile file(temp_.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }
        // The two a.wav rows share one path and so make a duplicate. Neither the names nor the
        // sizes (3, 1, 2, 1, 9) start out in order, so a sort by either column really changes the
        // list.
        const QStringList names = {"c.wav", "a.wav", "b.wav", "a.wav", "gone.wav"};
        const QStringList sizes = {"3 KB", "1 KB", "2 KB", "1 KB", "9 KB"};
        for (int i = 0; i < names.size(); ++i) {
            QStringList cells(list().columns().size());
            cells[0] = names.at(i);
            cells[1] = sizes.at(i);
            cells[MediaList::kFilepathColumn] = temp_.filePath(names.at(i));
            list().appendItem(cells);
        }
        // As a list opened from a file: nothing to undo, no changes.
        window_->context().history->reset();
    }
    // A disabled QAction ignores trigger() silently, so the tests look at the list, the title or
    // the dialogs afterwards to see that the command ran.
    void trigger(const char *name) { window_->action(QString::fromLatin1(name))->trigger(); }

private slots:
    // The order matters: fillList() needs the open window and selectPosition() needs the rows.
    // Item 2 has neighbours on both sides, so Move Up and Move Down both have somewhere to go.
    void init()
    {
        openWindow();
        fillList();
        window_->listView()->selectPosition(2);
    }
    void cleanup() { closeWindow(); }

    // "drag" and "header" are no action names; the test has branches of its own for them.
    void undoAndRedoEveryChange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("remove item") << "RemoveItem" << "&Undo Remove Item";
        QTest::newRow("clear list") << "ClearList" << "&Undo Clear List";
        QTest::newRow("remove duplicated files") << "RemoveDuplicatedFiles" << "&Undo Remove Duplicated Files";
        QTest::newRow("remove dead files") << "RemoveDeadFiles" << "&Undo Remove Dead Files";
        QTest::newRow("move up") << "MoveItemUp" << "&Undo Move Item";
        QTest::newRow("move down") << "MoveItemDown" << "&Undo Move Item";
        QTest::newRow("drag") << "drag" << "&Undo Move Item";
        QTest::newRow("cut") << "CutItem" << "&Undo Cut Item";
        QTest::newRow("paste") << "PasteItem" << "&Undo Paste Item";
        QTest::newRow("sort by a header click") << "header" << "&Undo Sort List";
        QTest::newRow("add files") << "AddFiles" << "&Undo Add Files";
    }
    void undoAndRedoEveryChange()
    {
        QFETCH(QString, command);
        QFETCH(QString, undoText);
        // Holds every cell of each row, so Undo has to restore the contents as well as the order.
        const QList<QStringList> before = items();
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (Untitled List)"));
        QVERIFY(!window_->action("Undo")->isEnabled());

        fake_->messages.answers = {MessageAnswer::Yes}; // Clear List asks first
        // Paste needs something to paste. The copy must add no step of its own, since a single
        // Undo below has to bring back both the rows and the title without a star.
        if (command == QLatin1String("PasteItem"))
            trigger("CopyItem");
        if (command == QLatin1String("drag")) {
            MoveItemTo(window_->context(), 1, 4);
        } else if (command == QLatin1String("header")) {
            // Emits the header's signal directly, with no mouse event.
            window_->listView()->header()->sectionClicked(1); // by size
        } else if (command == QLatin1String("AddFiles")) {
            fake_->fileDialogs.openAnswers = {{temp_.filePath("a.wav"), temp_.filePath("b.wav"), temp_.filePath("c.wav")}};
            trigger("AddFiles");
            // The add goes on after trigger() returns, so the event loop has to run until it ends;
            // an earlier snapshot could hold only some of the files.
            QTRY_VERIFY(!IsAdding(window_->context()));
        } else {
            trigger(qPrintable(command));
        }
        const QList<QStringList> after = items();
        // Without this check a command that did nothing would still pass the comparison after
        // Undo.
        QVERIFY(after != before);
        QCOMPARE(window_->windowTitle(), QString("*Splicewell - (Untitled List)"));
        QCOMPARE(window_->action("Undo")->text(), undoText);

        trigger("Undo");
        QCOMPARE(items(), before);
        QCOMPARE(list().countText(), QString::number(before.size()));
        // The star goes because undoing the only step leads back to the state at the reset,
        // although nothing was saved.
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (Untitled List)"));
        trigger("Redo");
        QCOMPARE(items(), after);
        QCOMPARE(window_->windowTitle(), QString("*Splicewell - (Untitled List)"));
    }

    // Undo after a sort gives back the order exactly, also of items that compare equal; an add
    // of many files is one step.
    void sortAndLongAddAreOneStepEach()
    {
        const QList<QStringList> before = items();
        // Each click is a step of its own, so two Undos lead from the descending order through the
        // ascending one back to the first.
        window_->listView()->header()->sectionClicked(0);
        window_->listView()->header()->sectionClicked(0); // the other way round
        QCOMPARE(window_->listView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        trigger("Undo");
        trigger("Undo");
        QCOMPARE(items(), before);

        // The add stays under way until the shared flag is set, which gives the test a steady
        // moment to look at the Undo action.
        const std::shared_ptr<std::atomic<bool>> release = StartEndlessAdding(window_->context(), 1000);
        QVERIFY(!window_->action("Undo")->isEnabled()); // not while files come in
        *release = true;
        QTRY_VERIFY(!IsAdding(window_->context()));
        // 5 + 1000 = 1005 rows, and one Undo has to bring back the 5.
        QCOMPARE(list().count(), before.size() + 1000);
        trigger("Undo");
        QCOMPARE(items(), before);
    }

    void shortcuts()
    {
        QCOMPARE(window_->action("Undo")->shortcut(), QKeySequence("Ctrl+Z"));
        // The order counts: QAction takes the first as its primary shortcut, the one shortcut()
        // returns.
        QCOMPARE(window_->action("Redo")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        // The design's shortcuts stay where they were.
        QCOMPARE(window_->action("RemoveDuplicatedFiles")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(window_->action("RemoveDeadFiles")->shortcut(), QKeySequence("Ctrl+W"));
    }

    // Exit, New List and Open List ask to save only a list with unsaved changes; the close box
    // always asks.
    void unsavedChangesAreOfferedForSaving_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("listGone");
        // Three commands with four rows each make 12 cases. In the last row Yes leads to a save
        // that does not happen, so the list has to stay just as with Cancel.
        for (const char *command : {"Exit", "NewList", "OpenList"}) {
            QTest::addRow("%s, no changes", command) << command << false << -1 << true;
            QTest::addRow("%s, changed, no", command) << command << true << int(MessageAnswer::No) << true;
            QTest::addRow("%s, changed, cancel", command) << command << true << int(MessageAnswer::Cancel) << false;
            QTest::addRow("%s, changed, yes but the save is cancelled", command)
                << command << true << int(MessageAnswer::Yes) << false;
        }
    }
    void unsavedChangesAreOfferedForSaving()
    {
        QFETCH(QString, command);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        // Tells whether the command goes ahead. The rows themselves stay, as the dialogs that
        // follow are cancelled, so it is measured by the exit signal, the open request or the New
        // List dialog.
        QFETCH(bool, listGone);
        if (changed)
            trigger("RemoveItem");
        QCOMPARE(window_->hasUnsavedChanges(), changed);
        QSignalSpy exits(window_, &MainWindow::exitRequested);
        if (answer >= 0)
            fake_->messages.answers = {MessageAnswer(answer)};
        fake_->fileDialogs.saveAnswers = {QString()}; // the save dialog, if any, is cancelled
        fake_->fileDialogs.openAnswers = {{}};        // the open dialog is cancelled
        const int shownBefore = int(fake_->messages.shown.size());
        // The New List dialog, when it comes, is closed as soon as it shows.
        bool newListShown = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                newListShown = true;
                dialog->close();
            }
        });
        // A modal dialog runs its own event loop inside trigger(), so the timer has to be running
        // before; otherwise nothing would close the dialog and the test would hang.
        closer.start(10);
        trigger(qPrintable(command));
        closer.stop();
        const bool asked = fake_->messages.shown.size() > shownBefore;
        QCOMPARE(asked, answer >= 0);
        if (asked)
            QCOMPARE(fake_->messages.lastText(), QString("Would you like to save your list?"));
        if (command == QLatin1String("Exit"))
            QCOMPARE(exits.size(), listGone ? 1 : 0);
        else if (command == QLatin1String("OpenList"))
            QCOMPARE(fake_->fileDialogs.openRequests.size(), listGone ? 1 : 0);
        else
            QCOMPARE(newListShown, listGone);
    }

    // Saving makes the list unchanged; a change after it makes it changed again.
    void savingClearsTheUnsavedState()
    {
        trigger("RemoveItem");
        QVERIFY(window_->hasUnsavedChanges());
        fake_->fileDialogs.saveAnswers = {temp_.filePath("saved.swl")};
        trigger("SaveList");
        QVERIFY(!window_->hasUnsavedChanges());
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (saved.swl)"));
        // The saved file lacks the removed item, so bringing it back makes the list differ from
        // the file. The unchanged state belongs to the last save and no longer to the start of the
        // history.
        trigger("Undo");
        QVERIFY(window_->hasUnsavedChanges());
        QCOMPARE(window_->windowTitle(), QString("*Splicewell - (saved.swl)"));
    }
};

QTEST_MAIN(tst_undo)
#include "tst_undo.moc"
