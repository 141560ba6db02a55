/*
 * Exercises the main window through its actions, buttons, popups and panels, and reads the effects
 * back from the list, the settings file and the fake platform. The fake records messages, file
 * dialogs and desktop requests and gives out answers queued beforehand, so a test queues an answer
 * before it triggers the question. A new window and a new fake for each test and data row mean
 * that the records start empty, while the temporary folder is shared by all the tests. Popup menus
 * and modal dialogs hold the call that opens them, so a timer set earlier does the checks from
 * inside their event loop and closes them.
 */
#include "main_window_test.h"
#include "application_settings.h"
#include "endless_adding.h"
#include "fake_platform.h"
#include "link_label.h"
#include "list_layout.h"
#include "main_window.h"
#include "media_list.h"
#include "media_list_view.h"
#include "about_window.h"
#include "new_list_dialog.h"
#include "picture_button.h"
#include "tips_window.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The window is shown but not waited for until active, so a test that depends on shortcuts
// activates it itself, as shortcutsWorkFromTheList does.
class tst_main_window : public MainWindowTest
{
    Q_OBJECT

    // Closes whatever popup menu is open once it shows, after running check on it.
    static void whenPopupOpens(std::function<void(QMenu *)> check)
    {
        // Has to be called before the popup is opened, because opening it blocks. The function is
        // copied into the timer since this call has long returned when it fires; locals it refers
        // to stay alive because the test is still waiting on the popup. A failed comparison inside
        // check leaves just check, so the menu is still closed and the test goes on.
        QTimer::singleShot(50, [check] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY2(menu, "no popup menu is open");
            check(menu);
            menu->close();
        });
    }

private slots:
    void init()
    {
        // The result needs no check: without waitActive, openWindow returns true on every path.
        openWindow();
    }
    void cleanup() { closeWindow(); }

    void initialLook()
    {
        // A second window is made because window_ already has an audio list. This one was given no
        // list, which is why its type is "?" and its title is the bare program name.
        MainWindow fresh(fake_->services());
        QCOMPARE(fresh.windowTitle(), QString("Splicewell"));
        QCOMPARE(fresh.listTypeValue()->text(), QString("?"));
        // The version is spelled out here, in checkForUpdate and in aboutWindowAndItsLink, so a
        // new version number has to be changed in all three.
        QCOMPARE(fresh.statusPanel(1)->text(), QString("Splicewell 1.2 "));
        const QStringList captions = {"New List", "Open List", "Save List", "Add File(s)", "Sort List", "Check List", "Join Files!"};
        // Toolbar positions count from 1 and the captions from 0, hence i + 1. Position 4 is "Add
        // File(s)" and 6 is "Check List", the two whose menus are checked next.
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(fresh.toolbarButton(i + 1)->text(), captions[i]);
        QVERIFY(fresh.toolbarButton(4)->menu());
        QVERIFY(fresh.toolbarButton(6)->menu());
        QVERIFY(!fresh.toolbarButton(1)->menu());
        for (const char *name : {"UpButton", "DownButton", "DeleteButton", "PlayButton", "PropertiesButton"})
            QVERIFY(fresh.pictureButton(name));
        QCOMPARE(fresh.pictureButton("DeleteButton")->toolTip(), QString("Remove Item (right-click for more options)"));
    }

    void menusHaveTheirShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("new") << "NewList" << "&New List" << QKeySequence("Ctrl+N");
        QTest::newRow("open") << "OpenList" << "&Open List" << QKeySequence("Ctrl+O");
        QTest::newRow("save") << "SaveList" << "&Save List" << QKeySequence("Ctrl+S");
        // An empty key sequence states that the action has no shortcut, so one added by mistake
        // fails the row.
        QTest::newRow("save as") << "SaveListAs" << "Save List &As..." << QKeySequence();
        QTest::newRow("join") << "JoinFiles" << "&Join Files!" << QKeySequence("F5");
        QTest::newRow("exit") << "Exit" << "&Exit" << QKeySequence("Ctrl+E");
        QTest::newRow("cut") << "CutItem" << "&Cut Item" << QKeySequence("Ctrl+X");
        QTest::newRow("copy") << "CopyItem" << "&Copy Item" << QKeySequence("Ctrl+C");
        QTest::newRow("paste") << "PasteItem" << "&Paste Item" << QKeySequence("Ctrl+V");
        QTest::newRow("copy list") << "CopyList" << "&Copy List" << QKeySequence("Ctrl+B");
        QTest::newRow("add files") << "AddFiles" << "&Add File(s)" << QKeySequence("Ctrl+F");
        QTest::newRow("add directory") << "AddDirectory" << "&Add Directory" << QKeySequence("Ctrl+D");
        QTest::newRow("remove") << "RemoveItem" << "&Remove Item" << QKeySequence("Del");
        QTest::newRow("clear") << "ClearList" << "&Clear List" << QKeySequence("Shift+Del");
        QTest::newRow("dupes") << "RemoveDuplicatedFiles" << "&Remove Duplicated Files" << QKeySequence("Ctrl+Q");
        QTest::newRow("dead") << "RemoveDeadFiles" << "&Remove Dead Files" << QKeySequence("Ctrl+W");
        QTest::newRow("sort") << "SortWizard" << "&Sort Wizard" << QKeySequence("Ctrl+R");
        QTest::newRow("list info") << "ListInfo" << "&List Info" << QKeySequence("Ctrl+I");
        QTest::newRow("read me") << "ReadMe" << "&Read Me" << QKeySequence("F1");
        QTest::newRow("about") << "About" << "&About..." << QKeySequence();
    }
    void menusHaveTheirShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QAction *a = window_->action(name);
        QVERIFY2(a, qPrintable(name));
        // The text is compared with its "&", so a moved mnemonic letter fails as well as a changed
        // word.
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), shortcut);
    }

    void columnLayoutsOfBothTypes()
    {
        // The order counts as well as the names, since cells are addressed by column number. Both
        // types begin with the same four columns, and the ones after them differ.
        QCOMPARE(list().columns(), QStringList({"Filename", "Filesize", "Date Modified", "Filepath", "Audio Codec", "Artist", "Title",
                                                "Album", "Year", "Genre", "Duration", "Bitrate", "Hertz"}));
        QTreeView *view = window_->listView();
        // Either way of keeping the path out of sight is accepted. The column must still exist,
        // because the path of each item is stored in it.
        QVERIFY(view->isColumnHidden(MediaList::kFilepathColumn) || view->columnWidth(MediaList::kFilepathColumn) == 0);
        QCOMPARE(window_->listTypeValue()->text(), QString("WMA"));
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (Untitled List)"));

        // The path is only recorded and no file is written. The title shows the file name without
        // its folder.
        list().setListPath(temp_.filePath("party.swl"));
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (party.swl)"));
        // Changing the type this way starts a new list, so the path set above has to be forgotten
        // and the title must go back to untitled.
        StartNewList(window_->context(), ListType::Video);
        QCOMPARE(list().columns(), QStringList({"Filename", "Filesize", "Date Modified", "Filepath", "Video Codec", "Video Size", "Duration"}));
        QCOMPARE(list().listPath(), QString());
        QCOMPARE(window_->windowTitle(), QString("Splicewell - (Untitled List)"));
        QCOMPARE(window_->listTypeValue()->text(), QString("WMV"));
    }

    void menuEnablingRules()
    {
        // The entries take their state when the update function runs, not when the list changes,
        // so it is called again after each change. "Save List As" depends on the list having a
        // path, and the remove wizard on there being an item.
        window_->updateFileMenu();
        QVERIFY(!window_->action("SaveListAs")->isEnabled());
        list().setListPath(temp_.filePath("a.swl"));
        window_->updateFileMenu();
        QVERIFY(window_->action("SaveListAs")->isEnabled());

        window_->updateEditMenu();
        QVERIFY(!window_->action("RemoveWizard")->isEnabled());
        addItems({"a.wma"});
        window_->updateEditMenu();
        QVERIFY(window_->action("RemoveWizard")->isEnabled());
        // Every other entry is always enabled.
        for (const char *name : {"ClearList", "RemoveItem", "SortWizard", "Preferences", "PasteItem"})
            QVERIFY(window_->action(name)->isEnabled());
    }

    void listPopupRelabelsPreferences()
    {
        QString textWhileOpen;
        // One action serves under two names, so its text has to be read while the popup is open.
        // Once showListPopup returns, the usual name must be back, or the ordinary menu would show
        // the wrong one.
        whenPopupOpens([&](QMenu *menu) {
            QCOMPARE(menu, window_->editMenu());
            textWhileOpen = window_->action("Preferences")->text();
        });
        window_->showListPopup(window_->mapToGlobal(QPoint(50, 80)));
        QCOMPARE(textWhileOpen, QString("&File Properties"));
        QCOMPARE(window_->action("Preferences")->text(), QString("&Preferences"));
    }

    void filePropertiesFromThePopupAsksTheDesktop()
    {
        addItems({"a.wma", "b.wma"});
        window_->listView()->selectPosition(2);
        // whenPopupOpens is not used because Return both chooses the entry and closes the menu.
        // Making the entry active first is what lets Return pick it.
        QTimer::singleShot(50, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menu->setActiveAction(window_->action("Preferences"));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        window_->showListPopup(window_->mapToGlobal(QPoint(50, 80)));
        // While the popup is open the action means the selected item's properties, so the request
        // must carry the path of b.wma, the item at position 2.
        QCOMPARE(fake_->shell.requests.size(), 1);
        QCOMPARE(fake_->shell.requests[0].kind, QString("showProperties"));
        QCOMPARE(fake_->shell.requests[0].target, temp_.filePath("b.wma"));
    }

    void deleteButtonRightClickOpensPopupOnly()
    {
        addItems({"a.wma", "b.wma"});
        window_->listView()->selectPosition(1);
        bool wizardEnabled = false;
        // The test calls no update function itself, so seeing the wizard enabled here proves that
        // the right click refreshed the menu before showing it.
        whenPopupOpens([&](QMenu *menu) {
            QCOMPARE(menu, window_->removeMenu());
            wizardEnabled = window_->action("RemoveWizard")->isEnabled();
        });
        PictureButton *deleteButton = window_->pictureButton("DeleteButton");
        QTest::mouseClick(deleteButton, Qt::RightButton);
        QVERIFY(wizardEnabled);
        // The right click must leave both items in place. The left click then removes a.wma, and
        // b.wma moves up to position 1.
        QCOMPARE(list().count(), 2);
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(list().count(), 1);
        QCOMPARE(list().cell(1, 0), QString("b.wma"));
        QCOMPARE(list().countText(), QString("1"));
    }

    void pictureButtonShowsPressedLook()
    {
        PictureButton *up = window_->pictureButton("UpButton");
        // The right button gives the pressed look as well, and does so from press to release,
        // which is why the two halves of the click are sent separately.
        QTest::mousePress(up, Qt::RightButton);
        QVERIFY(up->isPressedLook());
        QTest::mouseRelease(up, Qt::RightButton);
        QVERIFY(!up->isPressedLook());
    }

    void noSelectionMeansNothingHappens()
    {
        addItems({"a.wma"});
        // Positions start at 1, so 0 leaves nothing selected. Both buttons must then do nothing at
        // all: no removal, no request to the desktop and no message.
        window_->listView()->selectPosition(0);
        QTest::mouseClick(window_->pictureButton("DeleteButton"), Qt::LeftButton);
        QTest::mouseClick(window_->pictureButton("PlayButton"), Qt::LeftButton);
        QCOMPARE(list().count(), 1);
        QVERIFY(fake_->shell.requests.isEmpty());
        QVERIFY(fake_->messages.shown.isEmpty());
    }

    void playOpensTheFile()
    {
        addItems({"a.wma"});
        window_->listView()->selectPosition(1);
        QTest::mouseClick(window_->pictureButton("PlayButton"), Qt::LeftButton);
        QCOMPARE(fake_->shell.requests.size(), 1);
        QCOMPARE(fake_->shell.requests[0].kind, QString("openFile"));
        // The desktop gets the full path from the item's path column, not the bare name shown in
        // the first one.
        QCOMPARE(fake_->shell.requests[0].target, temp_.filePath("a.wma"));
    }

    // Where Splicewell is the desktop's default for the file's type, Play would start Splicewell
    // again: it says so and offers the folder instead.
    void playNeverStartsSplicewell_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("request"); // what the desktop is asked to do, if anything
        // The answers travel as int because the column is declared so, and are turned back into
        // MessageAnswer in the test. An empty request stands for no request.
        QTest::newRow("yes, the folder") << int(MessageAnswer::Yes) << "showInFolder";
        QTest::newRow("no") << int(MessageAnswer::No) << "";
    }
    void playNeverStartsSplicewell()
    {
        QFETCH(int, answer);
        QFETCH(QString, request);
        addItems({"a.wma"});
        window_->listView()->selectPosition(1);
        // Makes the fake desktop name Splicewell's own entry as the default for the file.
        // playOpensTheFile leaves this alone and gets a plain openFile for the same click.
        fake_->shell.defaultEntry = QStringLiteral("splicewell.desktop");
        fake_->messages.answers = {MessageAnswer(answer)};
        QTest::mouseClick(window_->pictureButton("PlayButton"), Qt::LeftButton);
        QCOMPARE(fake_->messages.shown.size(), 1);
        QVERIFY(fake_->messages.lastText().contains(QStringLiteral("open its folder")));
        // This comparison ends the test when the count is wrong, so reading the first request
        // below is within bounds.
        QCOMPARE(fake_->shell.requests.size(), request.isEmpty() ? 0 : 1);
        if (!request.isEmpty()) {
            QCOMPARE(fake_->shell.requests[0].kind, request);
            QCOMPARE(fake_->shell.requests[0].target, temp_.filePath("a.wma"));
        }
    }

    void closingQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<QString>("dialogChoice");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("saveDialogs");
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << "" << "" << false << 0;
        QTest::newRow("no") << int(MessageAnswer::No) << "" << "" << true << 0;
        // Answering yes does not promise that the window closes. An untitled list needs the save
        // dialog, and giving that up must keep the window open, or the list would be lost. No
        // answer is queued in this row, which the fake takes as a cancelled dialog.
        QTest::newRow("yes, untitled, dialog cancelled") << int(MessageAnswer::Yes) << "" << "" << false << 1;
        QTest::newRow("yes, untitled, saved") << int(MessageAnswer::Yes) << "" << "chosen.swl" << true << 1;
        // A list that already has a path is saved there directly, so no dialog is expected and the
        // window closes.
        QTest::newRow("yes, with a file") << int(MessageAnswer::Yes) << "mine.swl" << "" << true << 0;
    }
    void closingQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, listPath);
        QFETCH(QString, dialogChoice);
        QFETCH(bool, closed);
        QFETCH(int, saveDialogs);
        if (!listPath.isEmpty())
            list().setListPath(temp_.filePath(listPath));
        if (!dialogChoice.isEmpty())
            fake_->fileDialogs.saveAnswers << temp_.filePath(dialogChoice);
        fake_->messages.answers << MessageAnswer(answer);
        // The spy has to exist before close() is called, because the signal comes during that
        // call.
        QSignalSpy exits(window_, &MainWindow::exitRequested);
        // close() reports whether the window accepted. The window object stays alive after it, and
        // cleanup() deletes it.
        const bool windowClosed = window_->close();
        QCOMPARE(exits.size(), closed ? 1 : 0);
        QCOMPARE(fake_->messages.shown.constFirst().text, QString("Would you like to save your list?"));
        QCOMPARE(fake_->messages.shown.constFirst().buttons, MessageButtons::YesNoCancel);
        QCOMPARE(windowClosed, closed);
        QCOMPARE(fake_->fileDialogs.saveRequests.size(), saveDialogs);
        // Closing is not enough: where the answer was yes and a path was known or chosen, the list
        // must be on disk as well.
        if (!dialogChoice.isEmpty())
            QVERIFY(QFile::exists(temp_.filePath(dialogChoice)));
        if (!listPath.isEmpty())
            QVERIFY(QFile::exists(temp_.filePath(listPath)));
    }

    void exitAsksNothing()
    {
        QSignalSpy exits(window_, &MainWindow::exitRequested);
        window_->action("Exit")->trigger();
        // The action asks for the exit through the signal and leaves the closing to the receiver.
        // Here nothing is connected but the spy, so the test closes the window itself.
        QCOMPARE(exits.size(), 1);
        QVERIFY(fake_->messages.shown.isEmpty());
        QVERIFY(window_->close()); // the window now closes without the question
        QVERIFY(fake_->messages.shown.isEmpty());
    }

    void endingStopsAddingAndKeepsTheTipsSetting()
    {
        // remove() returns false for a file that doesn't exist, and the second half accepts that.
        // Starting without the file keeps settings of earlier tests out, since they share the
        // folder.
        QVERIFY(QFile::remove(SettingsFilePath()) || !QFile::exists(SettingsFilePath()));
        // Written before the tips window is made, so that its check box can start out ticked from
        // it.
        WriteSetting("Tips", "ShowAtStartup", "1");
        auto *tips = new TipsWindow;
        // The window is handed over here, and the test doesn't delete it itself.
        window_->setTipsWindow(tips);
        window_->action("TipOfTheDay")->trigger();
        QVERIFY(tips->showAtStartup()->isChecked());
        // The box now says the opposite of the stored "1". If the window's close handling ran at
        // the end it would store the box's state, so a "1" at the end proves that it did not.
        tips->showAtStartup()->setChecked(false);
        const std::shared_ptr<std::atomic<bool>> release = StartEndlessAdding(window_->context());
        window_->action("Exit")->trigger();
        // Checked while the flag is still unset, so it is Exit that stopped the add and not the
        // add coming to its own end.
        QVERIFY(!IsAdding(window_->context()));
        *release = true;
        delete window_; // the program ends: the open Tips window goes without its close handling
        // cleanup() deletes window_ again, which does nothing on a null pointer and would be a
        // double delete otherwise.
        window_ = nullptr;
        QCOMPARE(ReadSetting("Tips", "ShowAtStartup"), QString("1"));
    }

    void minimumSizeKeepsTheClientArea()
    {
        // resize() raises a size below the minimum to the minimum, so the window must end up at
        // least as large as the minimum client size in both directions.
        window_->resize(100, 100);
        QVERIFY(window_->width() >= MainWindow::minimumClientSize().width());
        QVERIFY(window_->centralWidget()->height() > 0);
        QVERIFY(window_->height() >= MainWindow::minimumClientSize().height());
    }

    void simpleMessages()
    {
        // Clicking the button itself, not its arrow, runs no check-tool and must say how to get at
        // them.
        window_->toolbarButton(6)->click();
        QCOMPARE(fake_->messages.lastText(), QString("Please, select one of the check-tools by clicking on the arrow."));
        QCOMPARE(fake_->messages.shown.constLast().icon, MessageIcon::Information);

        const QByteArray old = qgetenv("SPLICEWELL_DATA_DIR");
        // Points the program at a folder that doesn't exist. The variable applies to the whole
        // process and has to be read when the action runs, or the change would have no effect
        // here.
        qputenv("SPLICEWELL_DATA_DIR", temp_.filePath("nowhere").toUtf8());
        window_->action("ReadMe")->trigger();
        // Put back before the comparisons, because a failing one leaves the function and the later
        // tests would then look in the wrong folder.
        qputenv("SPLICEWELL_DATA_DIR", old);
        QCOMPARE(fake_->messages.lastText(), QString("Unable to find (ReadMe.htm) document!"));
        QCOMPARE(fake_->messages.shown.constLast().icon, MessageIcon::Critical);
        QVERIFY(fake_->shell.requests.isEmpty());
    }

    void readMeOpensWhenPresent()
    {
        window_->action("ReadMe")->trigger();
        QCOMPARE(fake_->shell.requests.size(), 1);
        // Just the end of the target is compared, since the folder depends on where the data
        // directory is.
        QVERIFY(fake_->shell.requests[0].target.endsWith("/ReadMe.htm"));
    }

    void checkForUpdate_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("ok") << int(MessageAnswer::Ok) << 1;
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << 0;
    }
    void checkForUpdate()
    {
        QFETCH(int, answer);
        QFETCH(int, requests);
        fake_->messages.answers << MessageAnswer(answer);
        window_->action("CheckForUpdate")->trigger();
        QCOMPARE(fake_->messages.shown.constFirst().buttons, MessageButtons::OkCancel);
        // Only the closing part is fixed here, and it has to match the two buttons checked above.
        // The start of the message is left open.
        QVERIFY(fake_->messages.lastText().endsWith(
            "\n\nClick the \"Ok\" button to visit our website, or click the \"Cancel\" button to close this dialog."));
        QCOMPARE(fake_->shell.requests.size(), requests);
        if (!fake_->shell.requests.isEmpty())
            QVERIFY(fake_->shell.requests[0].target.endsWith("/Content/SWL/?page=update&version=1.2"));
    }

    void statusLightExplainsItself()
    {
        QTest::mouseClick(window_->statusPanel(3), Qt::LeftButton);
        QVERIFY(fake_->messages.lastText().endsWith("-There are not enough items in your list."));
        QTest::mouseClick(window_->statusPanel(2), Qt::LeftButton); // other panels do nothing
        // The count is still 1 after the second click, so it was the first click, on the light,
        // that brought up the message.
        QCOMPARE(fake_->messages.shown.size(), 1);
    }

    void newListFromTheMenu_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("cancel keeps the list") << false;
        QTest::newRow("create makes a new list") << true;
    }
    void newListFromTheMenu()
    {
        QFETCH(bool, create);
        addItems({"a.wma"});
        list().setListPath(temp_.filePath("kept.swl"));
        bool checked = false;
        // The dialog holds trigger() until it is closed, so this is queued first and runs in the
        // dialog's loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<NewList *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(!dialog->doNotAskMeAgain()->isVisible()); // only start-up offers it
            QVERIFY(dialog->cancelButton()->isEnabled());
            // WMV differs from the open list's WMA, so the cancel row can tell the two apart: the
            // dialog's setting becomes WMV while the list stays WMA with its item and path.
            dialog->optionWmv()->setChecked(true);
            (create ? dialog->createButton() : dialog->cancelButton())->click();
            checked = true;
        });
        window_->action("NewList")->trigger();
        // A failed check inside the timer leaves just the lambda. The flag is set on its last
        // line, so this shows that it ran to the end.
        QVERIFY(checked);
        // Cancel or Create, the dialog's two settings are written.
        QCOMPARE(ReadSetting("NewList", "ListType"), QString("WMV"));
        QCOMPARE(ReadSetting("NewList", "DoNotAskMeAgain"), QString("0"));
        QCOMPARE(list().count(), create ? 0 : 1);
        QCOMPARE(list().listTypeText(), create ? QString("WMV") : QString("WMA"));
        QCOMPARE(list().listPath(), create ? QString() : temp_.filePath("kept.swl"));
    }

    void aboutWindowAndItsLink()
    {
        window_->move(0, 0); // the About window still opens in the middle of the screen
        bool checked = false;
        // Starts far out of tolerance, so the check after the dialog can't pass on a value that
        // was never measured.
        QPoint offCentre(1000, 1000);
        QTimer::singleShot(0, [&] {
            auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget());
            QVERIFY(about);
            offCentre = about->frameGeometry().center() - about->screen()->availableGeometry().center();
            QCOMPARE(about->windowTitle(), QString("About"));
            QCOMPARE(about->programVersion()->text(), QString("Splicewell 1.2"));
            QTest::mouseClick(about->linkLabel(), Qt::LeftButton);
            // The link leaves the window open, so Escape has to close it before trigger() can
            // return.
            QTest::keyClick(about, Qt::Key_Escape);
            checked = true;
        });
        window_->action("About")->trigger();
        QVERIFY(checked);
        // The length is the sum of both distances, so 1 across and 2 down gives 3 and passes. The
        // slack covers the rounding of centres in whole pixels.
        QVERIFY(offCentre.manhattanLength() <= 4);
        QCOMPARE(fake_->shell.requests.size(), 1);
        QCOMPARE(fake_->shell.requests[0].kind, QString("openUrl"));
    }

    void tipOfTheDayShowsTheStartupWindowOrANewOne()
    {
        auto *tips = new TipsWindow;
        window_->setTipsWindow(tips);
        window_->action("TipOfTheDay")->trigger();
        // The same pointer means that the window handed over was shown and no second one was made.
        QCOMPARE(window_->tipsWindow(), tips);
        QVERIFY(tips->isVisible());
        tips->close(); // closing destroys it; the menu then makes a fresh one
        // The window is destroyed after close() has returned, so its going is waited for. tips
        // must not be used from here on.
        QTRY_VERIFY(!window_->tipsWindow());
        window_->action("TipOfTheDay")->trigger();
        QVERIFY(window_->tipsWindow());
        QVERIFY(window_->tipsWindow()->isVisible());
    }

    void shortcutsWorkFromTheList()
    {
        addItems({"a.wma", "b.wma"});
        QTreeView *view = window_->listView();
        // Shortcuts reach only an active window, and init() did not wait for that.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        view->setFocus();
        window_->listView()->selectPosition(1);
        // The text on the clipboard begins with a mark of the program's own and then the first
        // cell, which tells it from the text the view would copy by itself.
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); // the program's item copy, not the view's
        QVERIFY(fake_->clipboard.content.startsWith("SWL:a.wma|"));
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(list().count(), 1);
        QCOMPARE(list().cell(1, 0), QString("b.wma"));
        // The item comes from the clipboard, since it was deleted from the list just before: a, b
        // becomes b and then b, a. The count is compared at once, so the paste has to be finished
        // when keyClick returns.
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); // pasted at the end, re-read, selected
        QCOMPARE(list().count(), 2);
        QCOMPARE(list().cell(2, 0), QString("a.wma"));
        QCOMPARE(window_->listView()->selectedPosition(), 2);
    }

    void addingDisplayAndCancelLink()
    {
        const std::shared_ptr<std::atomic<bool>> release = StartEndlessAdding(window_->context());
        QVERIFY(window_->isProgressVisible());
        QCOMPARE(window_->statusPanel(2)->text(), QString("Adding Files..."));
        QVERIFY(window_->cancelLabel()->isVisible());
        // The click goes out while the flag is still unset, so the add is interrupted and not
        // merely waited for. Afterwards the message, the progress display and the link all have to
        // be gone.
        QTest::mouseClick(window_->cancelLabel(), Qt::LeftButton);
        *release = true;
        QVERIFY(!IsAdding(window_->context()));
        QVERIFY(!window_->isProgressVisible());
        QVERIFY(window_->statusPanel(2)->text().isEmpty());
        QVERIFY(!window_->cancelLabel()->isVisible());
    }
};

// The class is declared in this source file and not in a header, so the moc file has to be
// included below for its test slots to be found and run.
QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
