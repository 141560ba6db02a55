#pragma once
#include "adding_progress.h"
#include "list_context.h"
#include "tips_window.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class MediaList;
class MediaListView;
class PictureButton;
class LinkLabel;
class TipsWindow;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;

// The program's only main window: it holds the list and routes every command.
class UndoHistory;

class MainWindow : public QMainWindow, public AddingProgress
{
    Q_OBJECT
public:
    MainWindow(PlatformServices services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ListContext &context() { return context_; }
    MediaList &list() { return *list_; }
    MediaListView *listView() const { return listView_; }

    // Commands (menus, toolbar, picture buttons and links call these).
    void newList();
    void showPreferencesOrProperties();
    void showPreferences();
    void ShowFileProperties();
    void playSelectedFile();
    void openReadMe();
    void checkForUpdate();
    void showAbout();
    void showTipOfTheDay();
    void showListInfo();
    void showCheckListHint();
    void showListPopup(const QPoint &globalPos);
    void showRemovePopup();
    // "Exit": asks to save a list with unsaved changes first.
    void exitProgram();
    // Open List, after asking to save a list with unsaved changes.
    void openList();
    void undo();
    void redo();
    // Whether the list has changes since it was made, opened or saved.
    bool hasUnsavedChanges() const;

    // The Tips window created at start-up, shown by "Tip of the day" while it lives.
    void setTipsWindow(TipsWindow *window);
    TipsWindow *tipsWindow() const { return tipsWindow_; }

    // Menu entries and controls, for the menu rules and for tests.
    QAction *action(const QString &name) const;
    QMenu *editMenu() const { return editMenu_; }
    QMenu *fileMenu() const { return fileMenu_; }
    QMenu *removeMenu() const { return removeMenu_; }
    QToolButton *toolbarButton(int position) const; // 1..7
    PictureButton *pictureButton(const QString &name) const;
    QLabel *statusPanel(int panel) const; // 1..3
    QLabel *listTypeValue() const { return listTypeValue_; }
    LinkLabel *changeListTypeLink() const { return changeListType_; }
    LinkLabel *cancelLabel() const { return cancelLabel_; }
    QProgressBar *addFilesProgressBar() const { return addFilesProgressBar_; }
    // The smallest client area the window keeps in its normal state (6615 x 5040 twips).
    static QSize minimumClientSize() { return {441, 336}; }

    // AddingProgress: the status bar's adding display.
    void showProgress(const QString &text, int maximum) override;
    void setProgressValue(int value) override;
    int progressValue() const override;
    int progressMaximum() const override;
    void hideProgress() override;
    bool isProgressVisible() const override;

    // Applies the opening rules of the File and Edit menus.
    void updateFileMenu();
    void updateEditMenu();

    // Closing asks to save; tests answer through the platform's message boxes.
    void cancelAdding();

signals:
    // The program must end now (after the closing question, or "&Exit").
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // For a list with unsaved changes: "Would you like to save your list?"; false when the user
    // cancels (or the save fails), true when the list may go.
    bool offerToSave();
    // Ends the program at once.
    void endProgram();
    void updateUndoActions();
    void buildActions();
    void buildMenus();
    void fillMenu(QMenu *menu, const QStringList &actionNames);
    void buildToolbar();
    void buildCentralArea();
    void buildStatusBar();
    void connectList();
    void updateTitle();
    void updateListTypeImage();
    void updateTotals();
    void updateStatusLight();
    int selectedPosition() const;
    QAction *addAction(const QString &name, const QString &text, const QKeySequence &shortcut,
                       void (MainWindow::*slot)());
    template<typename F>
    QAction *addAction(const QString &name, const QString &text, const QKeySequence &shortcut, F &&f);

    MediaList *list_;
    ListContext context_;
    UndoHistory *history_;
    MediaListView *listView_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QMenu *editMenu_ = nullptr;
    QMenu *clipboardMenu_ = nullptr;
    QMenu *removeMenu_ = nullptr;
    QMenu *moveMenu_ = nullptr;
    QList<QToolButton *> toolbarButtons_;
    QLabel *listTypeImage_ = nullptr;
    QLabel *listTypeValue_ = nullptr;
    LinkLabel *changeListType_ = nullptr;
    QLabel *listCountValue_ = nullptr;
    QLabel *listDurationValue_ = nullptr;
    QLabel *listSizeValue_ = nullptr;
    QLabel *panel1_ = nullptr;
    QLabel *panel2_ = nullptr;
    QLabel *panel3_ = nullptr;
    QProgressBar *addFilesProgressBar_ = nullptr;
    QWidget *cancelOverlay_ = nullptr;
    LinkLabel *cancelLabel_ = nullptr;
    QPointer<TipsWindow> tipsWindow_;
    bool ending_ = false;
    // While the list's popup menu is open, its Preferences entry stands for File Properties.
    bool preferencesShowsFileProperties_ = false;
};
