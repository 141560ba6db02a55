/*
 * Drives the main window and its dialogs with key events and reads names and roles through
 * QAccessible, so that a control a keyboard can't reach or a screen reader can't name makes a test
 * fail. A new window is opened and waited for until active before each test, since focus and
 * shortcuts depend on that, and is deleted afterwards with its fake services. One helper walks the
 * Tab order; the other tests set the focus themselves or send keys straight to a widget. Results
 * are read back from the list, the progress display and the messages the fake platform recorded.
 */
#include "main_window_test.h"
#include "application_settings.h"
#include "choose_output_settings.h"
#include "endless_adding.h"
#include "fake_platform.h"
#include "link_label.h"
#include "list_layout.h"
#include "main_window.h"
#include "media_list.h"
#include "media_list_view.h"
#include "picture_button.h"
#include "preferences_window.h"
#include "remove_wizard.h"
#include "sort_wizard.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Everything the main window offers can be reached and named without a mouse.
class tst_keyboard_access : public MainWindowTest
{
    Q_OBJECT

    static QString accessibleName(QWidget *widget)
    {
        // A widget without an accessible interface gives an empty name, so callers see it as
        // unnamed and need no null check of their own.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
    // The widgets Tab visits, in order, starting from the list, until the focus comes back.
    QList<QWidget *> tabChain()
    {
        window_->listView()->setFocus();
        // Focus can arrive later than setFocus returns. If it doesn't come, the empty result makes
        // the caller's size check fail instead of letting it test a chain begun elsewhere.
        if (!QTest::qWaitFor([&] { return window_->listView()->hasFocus(); }))
            return {};
        QList<QWidget *> chain{window_->listView()};
        // Each Tab goes to whatever has the focus now, as it would from a real keyboard. The limit
        // of 100 ends the walk when the focus circles among other widgets and doesn't get back to
        // the list, such as list, A, B, A, B.
        for (int step = 0; step < 100; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused == window_->listView())
                break;
            chain << focused;
        }
        return chain;
    }

private slots:
    void init()
    {
        // When this fails QtTest skips the test function, so no test runs with a window that can't
        // take the focus.
        QVERIFY(openWindow(true));
    }
    void cleanup() { closeWindow(); }

    void tabReachesEveryControlAndEachHasAName()
    {
        // The list is empty here, so the buttons must take the focus even when there is no item
        // for them to act on.
        const QList<QWidget *> chain = tabChain();
        QVERIFY(chain.size() > 1);
        QStringList names;
        for (QWidget *widget : chain) {
            const QString name = accessibleName(widget);
            QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                                                     .arg(widget->objectName(), widget->metaObject()->className())));
            names << name;
        }
        for (const char *button : {"UpButton", "DownButton", "DeleteButton", "PlayButton", "PropertiesButton"})
            QVERIFY2(chain.contains(window_->pictureButton(button)), button);
        QVERIFY(chain.contains(window_->changeListTypeLink()));
        for (int position = 1; position <= 7; ++position)
            QVERIFY(chain.contains(window_->toolbarButton(position)));
        // These names are what a user hears, so they are checked word for word, while the loop
        // above just asks that there is one.
        QVERIFY(names.contains("Move Item Up"));
        QVERIFY(names.contains("(Change)"));
        QVERIFY(names.contains("Files to join"));
        // The picture buttons are buttons and the link is a link, not pictures and text.
        QCOMPARE(QAccessible::queryAccessibleInterface(window_->pictureButton("PlayButton"))->role(),
                 QAccessible::Button);
        QCOMPARE(QAccessible::queryAccessibleInterface(window_->changeListTypeLink())->role(), QAccessible::Link);
    }

    void pictureButtonsAnswerSpaceAndEnter()
    {
        addItems({"a.wma", "b.wma", "c.wma"});
        // Positions count from 1. Space takes c.wma from 3 to 2, giving a, c, b; Return then takes
        // it from 2 to 1, giving c, a, b. Using both keys on the same item shows that each of them
        // acts.
        window_->listView()->selectPosition(3);
        PictureButton *up = window_->pictureButton("UpButton");
        up->setFocus();
        QTRY_VERIFY(up->hasFocus());
        QTest::keyClick(up, Qt::Key_Space);
        QTRY_COMPARE(list().cell(2, 0), QString("c.wma"));
        window_->listView()->selectPosition(2);
        QTest::keyClick(up, Qt::Key_Return);
        QTRY_COMPARE(list().cell(1, 0), QString("c.wma"));

        // The Delete button's menu of removal commands comes up with the menu key too.
        PictureButton *deleteButton = window_->pictureButton("DeleteButton");
        deleteButton->setFocus();
        QTRY_VERIFY(deleteButton->hasFocus());
        QMenu *shown = nullptr;
        // The timer is set before the key event is sent because the menu holds sendEvent until it
        // closes. The lambda runs inside the menu's own event loop and has to close it, or the
        // test would hang there.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            shown->close();
        });
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2));
        QApplication::sendEvent(deleteButton, &menuKey);
        QCOMPARE(shown, window_->removeMenu());
        // The menu key must open the menu without also doing the button's normal work, which would
        // have removed an item.
        QCOMPARE(list().count(), 3);
    }

    void linkAnswersEnterAndSpace()
    {
        LinkLabel *change = window_->changeListTypeLink();
        change->setFocus();
        QTRY_VERIFY(change->hasFocus());
        // The window starts with an audio list, so the type goes WMA, WMV, WMA, WMV over the three
        // presses. A press that acted twice would land on the type it started from and fail.
        QTest::keyClick(change, Qt::Key_Return);
        QCOMPARE(list().listTypeText(), QString("WMV"));
        QTest::keyClick(change, Qt::Key_Space);
        QCOMPARE(list().listTypeText(), QString("WMA"));
        // A screen reader presses it through its action.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(change);
        // This path uses neither the focus nor a key event, so handling keys alone would not be
        // enough for the link.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(list().listTypeText(), QString("WMV"));
    }

    void controlKeysMoveTheSelectedItem()
    {
        addItems({"a.wma", "b.wma", "c.wma"});
        window_->listView()->selectPosition(2);
        window_->listView()->setFocus();
        QTRY_VERIFY(window_->listView()->hasFocus());
        // The selection has to travel with the item: b.wma goes from 2 to 3, and the two Ctrl+Up
        // presses bring it to 2 and then 1. If the selection stayed behind, the second press would
        // move a different item.
        QTest::keyClick(window_->listView(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(list().cell(3, 0), QString("b.wma"));
        QCOMPARE(window_->listView()->selectedPosition(), 3);
        QTest::keyClick(window_->listView(), Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(window_->listView(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(list().cell(1, 0), QString("b.wma"));
        QCOMPARE(window_->listView()->selectedPosition(), 1);
    }

    void escapeCancelsARunningAdd()
    {
        // Escape means nothing to the list while no add runs.
        window_->listView()->setFocus();
        QTest::keyClick(window_->listView(), Qt::Key_Escape);
        QVERIFY(!IsAdding(window_->context()));

        const std::shared_ptr<std::atomic<bool>> release = StartEndlessAdding(window_->context());
        // The display is seen to be up before Escape is sent, so the checks at the end prove that
        // it was taken down and not that it never came.
        QVERIFY(window_->isProgressVisible());
        QTest::keyClick(window_->listView(), Qt::Key_Escape);
        *release = true;
        QVERIFY(!IsAdding(window_->context()));
        QVERIFY(!window_->isProgressVisible());
    }

    void escapeStopsAFolderReadOnSeveralThreads()
    {
        // Forty files read on four threads; Escape comes when the first item is in: the display
        // was up for the whole run and no later file enters the list.
        QTemporaryDir folder;
        for (int i = 0; i < 40; ++i) {
            // The padded number makes name order equal number order (t02 before t10), so t00.wav
            // can be expected first even though several threads read the files.
            QFile file(folder.filePath(QString("t%1.wav").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }
        // This has to be set before the action starts the add. It needs no resetting, since the
        // next test gets a new window with its own context.
        window_->context().readingThreads = 4;
        fake_->folderBrowser.answers = {folder.path()};
        bool shown = false;
        int maximum = 0;
        // The slot runs inside the insertion of the row, which is the moment the test wants to
        // interrupt. Testing for a count of 1 keeps Escape to that first item. The lambda holds
        // references to locals, so the connection is cut before the test ends.
        const QMetaObject::Connection first = connect(&list(), &MediaList::rowsInserted, this, [&] {
            if (list().count() != 1)
                return;
            shown = window_->isProgressVisible() && window_->cancelLabel()->isVisible();
            // The maximum is already 40 when the first item goes in, so the total must be known
            // before the items are inserted.
            maximum = window_->addFilesProgressBar()->maximum();
            window_->listView()->setFocus();
            QTest::keyClick(window_->listView(), Qt::Key_Escape);
        });
        window_->action("AddDirectory")->trigger();
        QTRY_VERIFY(!IsAdding(window_->context()));
        disconnect(first);
        QVERIFY(shown);
        QCOMPARE(maximum, 40);
        // Other threads may have finished files by the time Escape arrives; their results have to
        // be dropped, not added late.
        QCOMPARE(list().count(), 1);
        QCOMPARE(list().filepath(1), folder.filePath("t00.wav"));
        QVERIFY(!window_->isProgressVisible());
        QCOMPARE(list().countText(), QString("1"));
    }

    // The arrow of a toolbar button opens its menu from the keyboard.
    void toolbarMenusOpenFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // QtTest compares the type of each value with its column's type when the row is built, so
        // the enum values are converted to int and KeyboardModifiers explicitly.
        QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers();
    }
    void toolbarMenusOpenFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        for (const auto &[position, entries] :
             {std::pair{4, QStringList{"Add File(s)", "Add Directory"}},
              std::pair{6, QStringList{"For: Duplicated Files", "For: Dead Files"}}}) {
            // Tab reaches the button (see the tab chain above); the keys go to it as they would
            // with the focus on it.
            QToolButton *button = window_->toolbarButton(position);
            // The menu runs its own loop: read it and close it from there.
            QStringList shown;
            QTimer poll;
            poll.setInterval(10);
            // The timer fires inside the menu's loop while keyClick is still waiting. It reads the
            // entries without their mnemonic marks, so "&Add File(s)" becomes "Add File(s)", and
            // stops itself so that they aren't collected twice.
            connect(&poll, &QTimer::timeout, this, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    for (QAction *entry : menu->actions())
                        shown << entry->text().remove(QLatin1Char('&'));
                    menu->close();
                    poll.stop();
                }
            });
            poll.start();
            QTest::keyClick(button, Qt::Key(key), modifiers);
            // If no menu opened, keyClick returns at once and the timer is still running. Stopping
            // it here leaves the collected texts empty, and the comparison below fails instead of
            // the test waiting for good.
            poll.stop();
            QCOMPARE(shown, entries);
            QVERIFY(!accessibleName(button).isEmpty());
        }
    }

    // Every control of the dialogs has a name a screen reader can say: its own, or that of the
    // label it belongs to, never "..."; a box with choices is named by its label, not its value.
    void dialogControlsAreNamed()
    {
        addItems({"a.wma", "b.wma"});
        // A failed check leaves just this lambda, so the remaining dialogs are still looked at.
        // unlabelledBoxes holds the object names of combo boxes that may do without a label.
        const auto checkDialog = [](QDialog &dialog, const QStringList &unlabelledBoxes) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            int checked = 0;
            for (QWidget *widget : dialog.findChildren<QWidget *>()) {
                // Skips what Tab can't reach, what is hidden, and item views and the inner parts
                // of combo boxes, which are not controls with a name of their own.
                if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&dialog)
                    || widget->inherits("QComboBoxPrivateContainer") || qobject_cast<QAbstractItemView *>(widget)
                    || widget->parentWidget()->inherits("QComboBox"))
                    continue;
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
                QVERIFY(face);
                QString label;
                // The Label relation leads from a control to what labels it, for example a QLabel
                // whose buddy it is. The texts are joined, so one label is enough to make the
                // result non-empty.
                for (const auto &relation : face->relations(QAccessible::Label))
                    label += relation.first->text(QAccessible::Name);
                const QString name = face->text(QAccessible::Name);
                const QString what = QStringLiteral("%1 %2 (%3): name \"%4\", label \"%5\"")
                                         .arg(dialog.windowTitle(), widget->objectName(),
                                              widget->metaObject()->className(), name, label);
                QVERIFY2(!(name.isEmpty() && label.isEmpty()), qPrintable(what));
                QVERIFY2(name != QLatin1String("..."), qPrintable(what));
                if (qobject_cast<QComboBox *>(widget) && !unlabelledBoxes.contains(widget->objectName()))
                    QVERIFY2(!label.isEmpty(), qPrintable(what));
                ++checked;
            }
            // Guards against the filter above letting nearly everything through unchecked.
            QVERIFY2(checked >= 3, qPrintable(dialog.windowTitle()));
            dialog.close();
        };
        // The dialogs are locals with window_ as their parent. They are gone when the function
        // returns, before cleanup() deletes the window.
        SortWizard sort(window_->context(), window_);
        checkDialog(sort, {});
        RemoveWizard remove(window_->context(), window_);
        checkDialog(remove, {});
        PreferencesWindow preferences(window_);
        checkDialog(preferences, {});
        // The profile box is chosen by the radio button above it, which names it; the loudness
        // target by the check box beside it.
        ChooseOutputSettings output(window_->context(), window_);
        checkDialog(output, {QStringLiteral("cmbExistingProfiles"), QStringLiteral("cmbLoudnessTarget")});
        for (const char *dots : {"cmdChooseCustomProfile", "cmdChooseOutputLocation"}) {
            auto *button = output.findChild<QAbstractButton *>(QLatin1String(dots));
            QVERIFY(button);
            QVERIFY2(accessibleName(button).startsWith(QLatin1String("Choose Output")), dots);
        }
        // A box that can't be found gives an empty name here, so the comparison fails without a
        // null pointer being used.
        QCOMPARE(accessibleName(output.findChild<QWidget *>(QStringLiteral("txtOutputLocation"))),
                 QStringLiteral("Choose Output Location:"));
        QCOMPARE(accessibleName(output.findChild<QWidget *>(QStringLiteral("txtCustomProfile"))),
                 QStringLiteral("Custom output profile"));
    }

    void statusLightMessageFromTheMenu()
    {
        QAction *status = window_->action("ListStatus");
        QVERIFY(status);
        QCOMPARE(status->shortcut(), QKeySequence("Ctrl+L"));
        window_->listView()->setFocus();
        // The key goes to the list, but the window's shortcut takes it, which works because init()
        // waited for the window to become active.
        QTest::keyClick(window_->listView(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(fake_->messages.shown.size(), 1);
        QVERIFY(fake_->messages.lastText().startsWith("Status: Red"));
        // The light shows its state as a colour, which a screen reader can't see, so the panel
        // must carry it in words too. It is red here because the list is empty.
        QCOMPARE(window_->statusPanel(3)->accessibleDescription(), QString("Red"));
    }
};

QTEST_MAIN(tst_keyboard_access)
#include "tst_keyboard_access.moc"
