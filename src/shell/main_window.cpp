/*
 * Builds and runs the main window: it creates the actions, menus, toolbar, list view, info panel
 * and status bar, and routes commands to the list functions through one shared ListContext. The
 * context carries the list, the services, the undo history, the view and this window as progress
 * display. Changes come back as signals from the list and the undo stack, and the update methods
 * then read the current state afresh. Actions are found by object name, so they are created before
 * the menus and the toolbar. Leaving the program runs through endProgram, which emits
 * exitRequested.
 */
#include "main_window.h"

#include "file_adding.h"
#include "undo_history.h"

#include "about_window.h"
#include "add_files.h"
#include "editing_commands.h"
#include "file_functions.h"
#include "file_properties_window.h"
#include "join_files.h"
#include "link_label.h"
#include "list_functions.h"
#include "list_info_window.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"
#include "media_list_view.h"
#include "message_boxes.h"
#include "new_list_dialog.h"
#include "picture_button.h"
#include "preferences_window.h"
#include "product_info.h"
#include "shell_launcher.h"
#include "tips_window.h"

#include <QAction>
#include <QUndoStack>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The same action carries one or the other of these texts (see showListPopup). The macro only
// marks them for translation; tr looks them up when they are used, which works because the context
// named here is the class's own.
const char kPreferencesText[] = QT_TRANSLATE_NOOP("MainWindow", "&Preferences");
const char kFilePropertiesText[] = QT_TRANSLATE_NOOP("MainWindow", "&File Properties");

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel *iconLabel(const QString &resource)
{
    auto *label = new QLabel;
    label->setPixmap(QIcon(resource).pixmap(16, 16));
    return label;
}
} // namespace

// The order of the build steps matters. buildActions comes first because the menus and the toolbar
// look the actions up by name, and connectList comes last because the slots it connects write to
// labels made by buildCentralArea and buildStatusBar. The view joins the context only once
// buildCentralArea has created it.
MainWindow::MainWindow(PlatformServices services, QWidget *parent)
    : QMainWindow(parent), list_(new MediaList(this)), history_(new UndoHistory(context_, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Splicewell"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    context_.list = list_;
    context_.services = services;
    context_.progress = this;
    context_.history = history_;

    buildActions();
    buildMenus();
    buildToolbar();
    buildCentralArea();
    buildStatusBar();
    connectList();
    context_.view = listView_;

    // Before the first list, the list shows the columns every list type has.
    AddCommonColumns(*list_);

    // The design's client area is the smallest the window keeps, unless the toolbar and the
    // picture buttons need more; it opens roomier, so the columns fit, but never larger than
    // the screen's free area.
    const QSize chrome = QSize(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // The toolbar would fold its last buttons into a menu; they stay in sight instead.
    const QSize toolbar(findChild<QToolBar *>(QStringLiteral("Toolbar"))->sizeHint().width(), 0);
    // expandedTo takes the larger width and the larger height separately, so the minimum covers
    // the design size, the layout's own needs and the whole toolbar at once.
    setMinimumSize((minimumClientSize() + chrome).expandedTo(minimumSizeHint()).expandedTo(toolbar));
    QSize wanted(860, 560);
    if (const QScreen *screen = this->screen()) {
        // The frame is not known before the window is shown: leave room for a usual one.
        const QSize frame(16, 48);
        // With 800 x 600 free, the limit is 784 x 552 and the wanted 860 x 560 shrinks to that;
        // with 1920 x 1040 free it stays 860 x 560.
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(wanted.expandedTo(minimumSize()));
}

MainWindow::~MainWindow()
{
    // The undo stack clears itself when it goes with the window's children, after this window
    // has stopped being a MainWindow: it must not call back into it.
    history_->stack()->disconnect(this);
    // showTipOfTheDay creates this window without a parent, so Qt does not delete it with the main
    // window's children and it has to go here.
    if (tipsWindow_)
        delete tipsWindow_.data();
}

// ---------------------------------------------------------------------------------------------
// Building the window

QAction *MainWindow::addAction(const QString &name, const QString &text, const QKeySequence &shortcut,
                               void (MainWindow::*slot)())
{
    // A lambda does not convert to a member function pointer, so this call goes to the template
    // below and not back to this overload. The lambda takes no argument and so drops the checked
    // flag of triggered.
    return addAction(name, text, shortcut, [this, slot] { (this->*slot)(); });
}

// Creates an action and files it under its object name, by which action() finds it later. Being
// the window's child is not enough for its shortcut to work: Qt wants the action attached to a
// widget, which fillMenu does by putting it into a menu.
template<typename F>
QAction *MainWindow::addAction(const QString &name, const QString &text, const QKeySequence &shortcut, F &&f)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, std::forward<F>(f));
    return a;
}

// Searches all descendants by object name and gives null for an unknown one. Callers use the
// result unchecked, so a name passed here has to match, letter for letter, one given in
// buildActions.
QAction *MainWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void MainWindow::buildActions()
{
    // The lambdas capture this reference to a member, not a copy, so they see the fields the
    // constructor fills in later, such as the view.
    ListContext &ctx = context_;
    // Gives the selected position, with 0 for no selection. It is read when a command runs, not
    // when the action is built, and the item commands below do nothing on 0.
    auto selected = [this] { return selectedPosition(); };

    addAction(QStringLiteral("NewList"), tr("&New List"), QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newList);
    addAction(QStringLiteral("OpenList"), tr("&Open List"), QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openList);
    addAction(QStringLiteral("SaveList"), tr("&Save List"), QKeySequence(Qt::CTRL | Qt::Key_S), [&ctx] { SaveListFile(ctx, false); });
    addAction(QStringLiteral("SaveListAs"), tr("Save List &As..."), QKeySequence(), [&ctx] { SaveListFile(ctx, true); });
    addAction(QStringLiteral("JoinFiles"), tr("&Join Files!"), QKeySequence(Qt::Key_F5), [this] { RequestJoin(context_, this); });
    addAction(QStringLiteral("Exit"), tr("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::exitProgram);

    QAction *undoAction = addAction(QStringLiteral("Undo"), tr("&Undo"), QKeySequence::Undo, &MainWindow::undo);
    QAction *redoAction = addAction(QStringLiteral("Redo"), tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &MainWindow::redo);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Nothing can be undone in a new window; from here on the stack's indexChanged signal, sent
    // after each push, undo and redo, brings both actions up to date.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    connect(history_->stack(), &QUndoStack::indexChanged, this, &MainWindow::updateUndoActions);
    connect(history_->stack(), &QUndoStack::cleanChanged, this, &MainWindow::updateTitle);

    addAction(QStringLiteral("CutItem"), tr("&Cut Item"), QKeySequence(Qt::CTRL | Qt::Key_X), [&ctx, selected] {
        if (const int pos = selected())
            CopyItem(ctx, pos, true);
    });
    addAction(QStringLiteral("CopyItem"), tr("&Copy Item"), QKeySequence(Qt::CTRL | Qt::Key_C), [&ctx, selected] {
        if (const int pos = selected())
            CopyItem(ctx, pos, false);
    });
    addAction(QStringLiteral("PasteItem"), tr("&Paste Item"), QKeySequence(Qt::CTRL | Qt::Key_V), [&ctx] { PasteItem(ctx); });
    addAction(QStringLiteral("CopyList"), tr("&Copy List"), QKeySequence(Qt::CTRL | Qt::Key_B), [&ctx] { CopyList(ctx); });
    addAction(QStringLiteral("AddFiles"), tr("&Add File(s)"), QKeySequence(Qt::CTRL | Qt::Key_F), [&ctx] { AddFilesFromDialog(ctx); });
    addAction(QStringLiteral("AddDirectory"), tr("&Add Directory"), QKeySequence(Qt::CTRL | Qt::Key_D), [&ctx] { AddFilesFromDirectory(ctx); });
    addAction(QStringLiteral("RemoveItem"), tr("&Remove Item"), QKeySequence(Qt::Key_Delete), [&ctx, selected] {
        if (const int pos = selected())
            RemoveItem(ctx, pos);
    });
    addAction(QStringLiteral("ClearList"), tr("&Clear List"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), [&ctx] { ClearList(ctx, true); });
    addAction(QStringLiteral("RemoveDuplicatedFiles"), tr("&Remove Duplicated Files"), QKeySequence(Qt::CTRL | Qt::Key_Q), [&ctx] { RemoveDuplicatedFiles(ctx); });
    addAction(QStringLiteral("RemoveDeadFiles"), tr("&Remove Dead Files"), QKeySequence(Qt::CTRL | Qt::Key_W), [&ctx] { RemoveDeadFiles(ctx); });
    addAction(QStringLiteral("RemoveWizard"), tr("&Remove Wizard"), QKeySequence(), [this] { ShowRemoveWizard(context_, this); });
    addAction(QStringLiteral("MoveItemUp"), tr("&Move Item Up"), QKeySequence(Qt::CTRL | Qt::Key_Up), [&ctx, selected] {
        if (const int pos = selected())
            MoveItemUp(ctx, pos);
    });
    addAction(QStringLiteral("MoveItemDown"), tr("&Move Item Down"), QKeySequence(Qt::CTRL | Qt::Key_Down), [&ctx, selected] {
        if (const int pos = selected())
            MoveItemDown(ctx, pos);
    });
    addAction(QStringLiteral("SortWizard"), tr("&Sort Wizard"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ShowSortWizard(context_, this); });
    addAction(QStringLiteral("Preferences"), tr(kPreferencesText), QKeySequence(), &MainWindow::showPreferencesOrProperties);
    addAction(QStringLiteral("ListInfo"), tr("&List Info"), QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::showListInfo);
    // The status light's message, for those who do not use the mouse.
    addAction(QStringLiteral("ListStatus"), tr("List &Status"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { ExplainListStatus(context_); });
    // Escape stops a running add, as the "(Cancel)" link does; only while one runs.
    QAction *cancelAdd = addAction(QStringLiteral("CancelAdding"), tr("Cancel Adding"), QKeySequence(Qt::Key_Escape), &MainWindow::cancelAdding);
    // A disabled action does not take its shortcut, so Escape stays free until showProgress
    // enables this one; hideProgress disables it again.
    cancelAdd->setEnabled(false);
    // The class's own addAction overloads hide the inherited one, hence the qualified call. This
    // action is in no menu, so the window itself has to carry it for Escape to work.
    QMainWindow::addAction(cancelAdd);
    addAction(QStringLiteral("FileProperties"), tr("&File Properties"), QKeySequence(), &MainWindow::ShowFileProperties);
    addAction(QStringLiteral("ReadMe"), tr("&Read Me"), QKeySequence(Qt::Key_F1), &MainWindow::openReadMe);
    addAction(QStringLiteral("TipOfTheDay"), tr("&Tip of the day"), QKeySequence(), &MainWindow::showTipOfTheDay);
    addAction(QStringLiteral("CheckForUpdate"), tr("&Check for update"), QKeySequence(), &MainWindow::checkForUpdate);
    addAction(QStringLiteral("About"), tr("&About..."), QKeySequence(), &MainWindow::showAbout);

    // Toolbar drop-down entries.
    addAction(QStringLiteral("ToolbarAddFiles"), tr("Add File(s)"), QKeySequence(), [&ctx] { AddFilesFromDialog(ctx); });
    addAction(QStringLiteral("ToolbarAddDirectory"), tr("Add Directory"), QKeySequence(), [&ctx] { AddFilesFromDirectory(ctx); });
    // The toolbar entries have no shortcuts because their Edit menu twins already have them: Qt
    // treats a key shared by two enabled actions as ambiguous and triggers neither.
    addAction(QStringLiteral("CheckForDupes"), tr("For: Duplicated Files"), QKeySequence(), [&ctx] { RemoveDuplicatedFiles(ctx); });
    addAction(QStringLiteral("CheckForDead"), tr("For: Dead Files"), QKeySequence(), [&ctx] { RemoveDeadFiles(ctx); });
}

// Appends to whatever the menu already holds, so the order of the calls is the order of the
// entries. The actions have to exist by then.
void MainWindow::fillMenu(QMenu *menu, const QStringList &actionNames)
{
    // "-" stands for a separator.
    for (const QString &name : actionNames) {
        if (name == QLatin1String("-"))
            menu->addSeparator();
        else
            menu->addAction(action(name));
    }
}

void MainWindow::buildMenus()
{
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    fillMenu(fileMenu_, {"NewList", "OpenList", "-", "SaveList", "SaveListAs", "-", "JoinFiles", "-", "Exit"});
    connect(fileMenu_, &QMenu::aboutToShow, this, &MainWindow::updateFileMenu);

    editMenu_ = menuBar()->addMenu(tr("&Edit"));
    editMenu_->setObjectName(QStringLiteral("EditMenu"));
    fillMenu(editMenu_, {"Undo", "Redo", "-"});
    clipboardMenu_ = editMenu_->addMenu(tr("&Clipboard"));
    fillMenu(clipboardMenu_, {"CutItem", "CopyItem", "PasteItem", "-", "CopyList"});
    fillMenu(editMenu_, {"-", "AddFiles", "AddDirectory", "-"});
    removeMenu_ = editMenu_->addMenu(tr("&Remove Item(s)"));
    removeMenu_->setObjectName(QStringLiteral("RemoveMenu"));
    fillMenu(removeMenu_, {"RemoveItem", "ClearList", "-", "RemoveDuplicatedFiles", "RemoveDeadFiles", "-", "RemoveWizard"});
    moveMenu_ = editMenu_->addMenu(tr("&Move Selected Item"));
    fillMenu(moveMenu_, {"MoveItemUp", "MoveItemDown"});
    fillMenu(editMenu_, {"-", "SortWizard", "-", "Preferences"});
    connect(editMenu_, &QMenu::aboutToShow, this, &MainWindow::updateEditMenu);

    fillMenu(menuBar()->addMenu(tr("&View")), {"ListInfo", "ListStatus", "-", "FileProperties"});
    fillMenu(menuBar()->addMenu(tr("&Help")), {"ReadMe", "-", "TipOfTheDay", "CheckForUpdate", "-", "About"});
}

void MainWindow::buildToolbar()
{
    QToolBar *toolbar = addToolBar(tr("Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // This action would hide the toolbar; with the window's context menu, which lists it, switched
    // off below, the toolbar stays in place.
    toolbar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // One toolbar button. The captions are only marked for translation in the table and pass
    // through tr when the button is made; an empty entries list means a plain button without a
    // drop-down.
    struct Button
    {
        const char *caption;
        const char *icon;
        std::function<void()> click;
        QList<QAction *> entries;
    };
    ListContext &ctx = context_;
    // The order here is also the numbering of toolbarButton: New List is 1, Join Files! is 7.
    const QList<Button> buttons = {
        {QT_TR_NOOP("New List"), "new_list", [this] { newList(); }, {}},
        {QT_TR_NOOP("Open List"), "open_list", [this] { openList(); }, {}},
        {QT_TR_NOOP("Save List"), "save_list", [&ctx] { SaveListFile(ctx, false); }, {}},
        {QT_TR_NOOP("Add File(s)"), "add_files", [&ctx] { AddFilesFromDialog(ctx); },
         {action(QStringLiteral("ToolbarAddFiles")), action(QStringLiteral("ToolbarAddDirectory"))}},
        {QT_TR_NOOP("Sort List"), "sort_list", [this] { ShowSortWizard(context_, this); }, {}},
        {QT_TR_NOOP("Check List"), "check_list", [this] { showCheckListHint(); },
         {action(QStringLiteral("CheckForDupes")), action(QStringLiteral("CheckForDead"))}},
        {QT_TR_NOOP("Join Files!"), "join_files", [this] { RequestJoin(context_, this); }, {}},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(toolbar);
        button->setText(tr(b.caption));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(b.icon))));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, b.click);
        if (!b.entries.isEmpty()) {
            auto *menu = new QMenu(button);
            menu->addActions(b.entries);
            button->setMenu(menu);
            // The button splits in two: its face runs click, its arrow opens the menu. For Check
            // List the face only shows a hint, as the checks themselves are in the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // Lets eventFilter see key presses here, so that the menu opens from the keyboard as
            // well.
            button->installEventFilter(this);
            button->setAccessibleDescription(tr("Press Down for more options"));
        }
        toolbar->addWidget(button);
        toolbarButtons_ << button;
    }
}

QToolButton *MainWindow::toolbarButton(int position) const
{
    // Positions start at 1: 4 gives the Add File(s) button, while 0 and 8 give null.
    return position >= 1 && position <= toolbarButtons_.size() ? toolbarButtons_.at(position - 1) : nullptr;
}

void MainWindow::buildCentralArea()
{
    auto *central = new QWidget;
    setCentralWidget(central);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(6, 6, 6, 6);

    listView_ = new MediaListView;
    listView_->setObjectName(QStringLiteral("ListView"));
    listView_->setAccessibleName(tr("Files to join"));
    listView_->setMediaList(list_);
    listView_->setListContext(&context_);
    connect(listView_, &MediaListView::contextMenuRequestedAt, this, &MainWindow::showListPopup);
    connect(listView_, &MediaListView::itemDoubleClicked, this, &MainWindow::playSelectedFile);
    connect(listView_, &MediaListView::filesDropped, this, [this](const QStringList &paths) {
        AddDroppedFiles(context_, paths);
    });

    auto *controlPanel = new QWidget(central);
    controlPanel->setObjectName(QStringLiteral("ControlPanel"));
    auto *buttons = new QVBoxLayout(controlPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // One picture button. The name becomes the object name that pictureButton searches for; the
    // picture is the stem of two icons, so up stands for up_normal.svg and up_pressed.svg.
    struct Picture
    {
        const char *name;
        const char *picture;
        const char *toolTip;
    };
    const Picture pictures[] = {
        {"UpButton", "up", QT_TR_NOOP("Move Item Up")},
        {"DownButton", "down", QT_TR_NOOP("Move Item Down")},
        {"DeleteButton", "delete", QT_TR_NOOP("Remove Item (right-click for more options)")},
        {"PlayButton", "play", QT_TR_NOOP("Play File")},
        {"PropertiesButton", "properties", QT_TR_NOOP("File Properties")},
    };
    for (const Picture &p : pictures) {
        auto *button = new PictureButton(QStringLiteral(":/icons/%1_normal.svg").arg(QLatin1String(p.picture)),
                                         QStringLiteral(":/icons/%1_pressed.svg").arg(QLatin1String(p.picture)),
                                         tr(p.toolTip), controlPanel);
        button->setObjectName(QString::fromLatin1(p.name));
        buttons->addWidget(button);
    }
    buttons->addStretch();

    ListContext &ctx = context_;
    // This handler ignores which mouse button activated reports; DeleteButton below has to look at
    // it, because its right button opens a popup.
    connect(pictureButton(QStringLiteral("UpButton")), &PictureButton::activated, this, [this, &ctx] {
        if (const int pos = selectedPosition())
            MoveItemUp(ctx, pos);
    });
    connect(pictureButton(QStringLiteral("DownButton")), &PictureButton::activated, this, [this, &ctx] {
        if (const int pos = selectedPosition())
            MoveItemDown(ctx, pos);
    });
    PictureButton *deleteButton = pictureButton(QStringLiteral("DeleteButton"));
    // A right-button release opens the remove popup; the click it produces removes nothing.
    connect(deleteButton, &PictureButton::rightReleased, this, &MainWindow::showRemovePopup);
    connect(deleteButton, &PictureButton::activated, this, [this, &ctx](Qt::MouseButton button) {
        if (button != Qt::LeftButton)
            return;
        if (const int pos = selectedPosition())
            RemoveItem(ctx, pos);
    });
    connect(pictureButton(QStringLiteral("PlayButton")), &PictureButton::activated, this, &MainWindow::playSelectedFile);
    connect(pictureButton(QStringLiteral("PropertiesButton")), &PictureButton::activated, this, &MainWindow::ShowFileProperties);

    auto *infoPanel = new QGroupBox;
    infoPanel->setObjectName(QStringLiteral("InfoPanel"));
    auto *info = new QGridLayout(infoPanel);
    info->setVerticalSpacing(2);
    listTypeImage_ = new QLabel;
    listTypeImage_->setObjectName(QStringLiteral("ListTypeImage"));
    listTypeImage_->setFixedSize(16, 16);
    // This text and the zeros below stand until the list's first signals: connectList hooks up the
    // changes but does not ask for the current values.
    listTypeValue_ = new QLabel(QStringLiteral("?"));
    listTypeValue_->setObjectName(QStringLiteral("ListTypeValue"));
    changeListType_ = new LinkLabel(tr("(Change)"));
    changeListType_->setObjectName(QStringLiteral("ChangeListType"));
    changeListType_->setToolTip(tr("Change List Type"));
    connect(changeListType_, &LinkLabel::clicked, this, [&ctx] { ChangeListType(ctx); });
    listCountValue_ = new QLabel(QStringLiteral("0"));
    listCountValue_->setObjectName(QStringLiteral("ListCountValue"));
    listDurationValue_ = new QLabel(QStringLiteral("00:00:00"));
    listDurationValue_->setObjectName(QStringLiteral("ListDurationValue"));
    listSizeValue_ = new QLabel(QStringLiteral("0 KB"));
    listSizeValue_->setObjectName(QStringLiteral("ListSizeValue"));

    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(listTypeValue_);
    typeRow->addWidget(changeListType_);
    typeRow->addStretch();
    info->addWidget(listTypeImage_, 0, 0);
    info->addWidget(boldLabel(tr("List Type:")), 0, 1);
    info->addLayout(typeRow, 0, 2);
    info->addWidget(iconLabel(QStringLiteral(":/icons/list_count.svg")), 1, 0);
    info->addWidget(boldLabel(tr("Total items in list:")), 1, 1);
    info->addWidget(listCountValue_, 1, 2);
    info->addWidget(iconLabel(QStringLiteral(":/icons/list_duration.svg")), 2, 0);
    info->addWidget(boldLabel(tr("Duration:")), 2, 1);
    info->addWidget(listDurationValue_, 2, 2);
    info->addWidget(iconLabel(QStringLiteral(":/icons/list_size.svg")), 3, 0);
    info->addWidget(boldLabel(tr("Filesize:")), 3, 1);
    info->addWidget(listSizeValue_, 3, 2);
    info->setColumnStretch(2, 1);

    grid->addWidget(listView_, 0, 0);
    grid->addWidget(controlPanel, 0, 1, Qt::AlignTop);
    // Spans both columns, so the panel runs under the list and the picture buttons; the stretch on
    // row 0 and column 0 gives the spare room to the list.
    grid->addWidget(infoPanel, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
}

PictureButton *MainWindow::pictureButton(const QString &name) const
{
    // Null for an unknown name, and buildCentralArea connects the result unchecked, so the names
    // there have to match its table.
    return findChild<PictureButton *>(name);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);

    // Panel 1 holds the product name; while files are added the progress bar and the
    // "(Cancel)" link cover it.
    auto *panel1Host = new QWidget;
    auto *panel1Layout = new QHBoxLayout(panel1Host);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1_ = new QLabel(QStringLiteral("Splicewell ") + ProductInfo::versionText() + QLatin1Char(' '));
    panel1_->setObjectName(QStringLiteral("StatusPanel1"));
    addFilesProgressBar_ = new QProgressBar;
    addFilesProgressBar_->setObjectName(QStringLiteral("AddFilesProgressBar"));
    addFilesProgressBar_->setTextVisible(false);
    addFilesProgressBar_->setFixedWidth(140);
    addFilesProgressBar_->hide();
    cancelOverlay_ = new QWidget;
    cancelOverlay_->setObjectName(QStringLiteral("CancelOverlay"));
    auto *overlayLayout = new QHBoxLayout(cancelOverlay_);
    overlayLayout->setContentsMargins(4, 0, 4, 0);
    cancelLabel_ = new LinkLabel(tr("(Cancel)"));
    cancelLabel_->setObjectName(QStringLiteral("CancelLabel"));
    cancelLabel_->setToolTip(tr("Cancel Operation"));
    overlayLayout->addWidget(cancelLabel_);
    cancelOverlay_->hide();
    connect(cancelLabel_, &LinkLabel::clicked, this, &MainWindow::cancelAdding);
    panel1Layout->addWidget(panel1_);
    panel1Layout->addWidget(addFilesProgressBar_);
    panel1Layout->addWidget(cancelOverlay_);
    // The adding display takes panel 1's place at the same size, so nothing moves when it
    // comes and goes.
    const int panelHeight = std::max({panel1_->sizeHint().height(), addFilesProgressBar_->sizeHint().height(),
                                      cancelOverlay_->sizeHint().height()});
    // With a link 60 wide and a spacing of 6, the adding display needs 140 + 60 + 6 = 206, more
    // than the floor of 180, so 206 is used unless the product name is wider. setFixedWidth has
    // already given the bar its 140.
    const int panelWidth = std::max({180, panel1_->sizeHint().width(),
                                     addFilesProgressBar_->width() + cancelOverlay_->sizeHint().width()
                                         + panel1Layout->spacing()});
    panel1Host->setFixedSize(panelWidth, panelHeight);

    panel2_ = new QLabel;
    panel2_->setObjectName(QStringLiteral("StatusPanel2"));
    panel3_ = new QLabel;
    panel3_->setObjectName(QStringLiteral("StatusPanel3"));
    panel3_->setToolTip(tr("Status Indicator"));
    panel3_->setAccessibleName(tr("Status Indicator"));
    panel3_->setFixedWidth(28);
    panel3_->setAlignment(Qt::AlignCenter);
    // A QLabel has no signal for a plain click, so eventFilter catches the mouse release on it.
    panel3_->installEventFilter(this);

    bar->addWidget(panel1Host);
    bar->addWidget(panel2_, 1);
    bar->addPermanentWidget(panel3_);
}

QLabel *MainWindow::statusPanel(int panel) const
{
    switch (panel) {
    case 1: return panel1_;
    case 2: return panel2_;
    case 3: return panel3_;
    default: return nullptr;
    }
}

// Links the list's signals to the display. The handlers take nothing from the signal and read the
// list anew, so they can run in any order and more than once.
void MainWindow::connectList()
{
    connect(list_, &MediaList::listPathChanged, this, &MainWindow::updateTitle);
    connect(list_, &MediaList::listTypeChanged, this, [this] {
        listTypeValue_->setText(list_->listTypeText());
        updateListTypeImage();
    });
    connect(list_, &MediaList::totalsChanged, this, &MainWindow::updateTotals);
    connect(list_, &MediaList::statusChanged, this, &MainWindow::updateStatusLight);
}

// Runs when the list's path changes and when the undo stack becomes clean or stops being clean, as
// either can change the text.
void MainWindow::updateTitle()
{
    // A leading "*" while the list has unsaved changes, as desktop programs show it.
    setWindowTitle((hasUnsavedChanges() ? QStringLiteral("*") : QString()) + ListWindowTitle(list_->listPath()));
}

bool MainWindow::hasUnsavedChanges() const
{
    return history_->hasUnsavedChanges();
}

// Also called when the Edit menu opens and when the progress display comes or goes, since the
// stack sends no signal when only IsAdding changes.
void MainWindow::updateUndoActions()
{
    QUndoStack *stack = history_->stack();
    // Not while files are being added: the run is one step of its own, recorded at its end.
    const bool adding = IsAdding(context_);
    QAction *undoAction = action(QStringLiteral("Undo"));
    QAction *redoAction = action(QStringLiteral("Redo"));
    undoAction->setEnabled(stack->canUndo() && !adding);
    redoAction->setEnabled(stack->canRedo() && !adding);
    // An undo text of Clear List makes the entry read Undo Clear List; with nothing to undo it
    // falls back to the bare word.
    undoAction->setText(stack->canUndo() ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
    redoAction->setText(stack->canRedo() ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
}

void MainWindow::undo()
{
    // Checks again and does not rely on the action's state, which is only as fresh as the last
    // updateUndoActions.
    if (!IsAdding(context_) && history_->stack()->canUndo())
        history_->stack()->undo();
}

void MainWindow::redo()
{
    if (!IsAdding(context_) && history_->stack()->canRedo())
        history_->stack()->redo();
}

// Returns true when the caller may replace or drop the list: nothing was unsaved, the answer was
// No, or the save gave a file. After Yes, an empty result from SaveListFile counts as not saved,
// and then false keeps the list, as Cancel does.
bool MainWindow::offerToSave()
{
    if (!hasUnsavedChanges())
        return true;
    const MessageAnswer answer = context_.services.messages->ask(tr("Would you like to save your list?"),
                                                                 MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    return answer == MessageAnswer::No || !SaveListFile(context_, false).isEmpty();
}

void MainWindow::openList()
{
    if (offerToSave())
        OpenListFile(context_);
}

void MainWindow::updateListTypeImage()
{
    const ListType type = list_->listType();
    // For a video list the name WMV gives :/icons/wmv.svg.
    if (type != ListType::None)
        listTypeImage_->setPixmap(QIcon(QStringLiteral(":/icons/%1.svg").arg(ListTypeName(type).toLower())).pixmap(16, 16));
    // Any other type keeps the picture it had.
}

void MainWindow::updateTotals()
{
    listCountValue_->setText(list_->countText());
    listDurationValue_->setText(list_->durationText());
    listSizeValue_->setText(list_->sizeText());
}

// A status other than green or red keeps the last picture, but the description for screen readers
// is set on each call.
void MainWindow::updateStatusLight()
{
    const ListStatus status = list_->status();
    if (status == ListStatus::Green)
        panel3_->setPixmap(QIcon(QStringLiteral(":/icons/status_green.svg")).pixmap(16, 16));
    else if (status == ListStatus::Red)
        panel3_->setPixmap(QIcon(QStringLiteral(":/icons/status_red.svg")).pixmap(16, 16));
    // What the light shows, for screen readers.
    panel3_->setAccessibleDescription(ListStatusName(status));
}

// Receives events for the status light and for the toolbar buttons with a menu. Returning true
// ends the event here; everything else goes on to the base class, so the buttons keep their normal
// keys and clicks.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel3_ && event->type() == QEvent::MouseButtonRelease) {
        ExplainListStatus(context_);
        return true;
    }
    // A toolbar button's arrow opens its menu from the keyboard too: Down, Alt+Down or F4.
    if (event->type() == QEvent::KeyPress) {
        auto *button = qobject_cast<QToolButton *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt and the keypad flag are masked out before the comparison: Alt+Down leaves 0 and
        // opens the menu, Ctrl+Down leaves Ctrl and does not. F4 counts with any modifier.
        const bool opens = key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::AltModifier & ~Qt::KeypadModifier) == 0);
        if (button && button->menu() && toolbarButtons_.contains(button) && opens) {
            button->showMenu();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

int MainWindow::selectedPosition() const
{
    return listView_ ? listView_->selectedPosition() : 0;
}

// ---------------------------------------------------------------------------------------------
// Menu rules and popups

void MainWindow::updateFileMenu()
{
    // The entry has no shortcut, so it is enough to set its state each time the menu opens.
    action(QStringLiteral("SaveListAs"))->setEnabled(!list_->listPath().isEmpty());
}

// Runs before the Edit menu is shown, from showListPopup too, because exec sends aboutToShow as
// well.
void MainWindow::updateEditMenu()
{
    action(QStringLiteral("RemoveWizard"))->setEnabled(list_->count() >= 1);
    updateUndoActions();
}

void MainWindow::showListPopup(const QPoint &globalPos)
{
    // The list's own menu offers the item's properties where the Edit menu offers Preferences.
    QAction *preferences = action(QStringLiteral("Preferences"));
    preferences->setText(tr(kFilePropertiesText));
    // exec returns only after the chosen action has run, so showPreferencesOrProperties still sees
    // this flag set. Clearing it afterwards gives the menu bar's Edit menu its Preferences entry
    // back.
    preferencesShowsFileProperties_ = true;
    editMenu_->exec(globalPos);
    preferencesShowsFileProperties_ = false;
    preferences->setText(tr(kPreferencesText));
}

void MainWindow::showRemovePopup()
{
    // The remove menu is opened here directly, so the Edit menu sends no aboutToShow and
    // RemoveWizard would keep the state from its last opening.
    updateEditMenu();
    PictureButton *deleteButton = pictureButton(QStringLiteral("DeleteButton"));
    removeMenu_->exec(deleteButton->mapToGlobal(QPoint(0, 0)));
}

void MainWindow::showPreferencesOrProperties()
{
    if (preferencesShowsFileProperties_)
        ShowFileProperties();
    else
        showPreferences();
}

// ---------------------------------------------------------------------------------------------
// Commands

void MainWindow::newList()
{
    if (!offerToSave())
        return;
    NewList dialog(context_, this);
    dialog.run();
}

void MainWindow::showPreferences()
{
    PreferencesWindow window(this);
    window.exec();
}

void MainWindow::ShowFileProperties()
{
    const int pos = selectedPosition();
    if (!pos)
        return;
    const QString path = list_->filepath(pos);
    // The desktop's file manager shows its own sheet when it answers; otherwise ours.
    if (!context_.services.shell->showProperties(path)) {
        FilePropertiesWindow window(path, this);
        window.exec();
    }
}

// Serves the play button and a double click in the list. The desktop's choice of program is
// checked first; openFile runs only when that program is not Splicewell.
void MainWindow::playSelectedFile()
{
    const int pos = selectedPosition();
    if (!pos)
        return;
    const QString path = list_->filepath(pos);
    ShellLauncher &shell = *context_.services.shell;
    // Where the desktop knows no other program for the file's type, "opening" it would start
    // Splicewell again instead of a player.
    if (shell.defaultApplication(path).startsWith(QLatin1String("splicewell"), Qt::CaseInsensitive)) {
        const MessageAnswer answer = context_.services.messages->ask(
            tr("There is no player for this file on your desktop: it would open in Splicewell again.\n\n"
               "Would you like to open its folder instead?"),
            MessageIcon::Information, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes)
            shell.showInFolder(path);
        return;
    }
    shell.openFile(path);
}

void MainWindow::openReadMe()
{
    const QString readMe = ProgramDataFolder() + QStringLiteral("/ReadMe.htm");
    if (FileExists(readMe))
        context_.services.shell->openFile(readMe);
    else
        context_.services.messages->ask(tr("Unable to find (ReadMe.htm) document!"), MessageIcon::Critical);
}

void MainWindow::checkForUpdate()
{
    const QString text = tr(
        "You will be directed to our website, where you can find the latest version information.\n"
        "Please, make sure that you are connected to the internet.\n\n"
        "Click the \"Ok\" button to visit our website, or click the \"Cancel\" button to close this dialog.");
    if (context_.services.messages->ask(text, MessageIcon::Information, MessageButtons::OkCancel) == MessageAnswer::Ok)
        context_.services.shell->openUrl(QUrl(ProductInfo::updatePage()));
}

void MainWindow::showAbout()
{
    AboutWindow window(*context_.services.shell, this);
    window.exec();
}

// Hands over a tips window that already exists: showTipOfTheDay then shows that one again, and the
// destructor deletes it, so the caller must not. A window held before is not deleted here.
void MainWindow::setTipsWindow(TipsWindow *window)
{
    tipsWindow_ = window;
}

void MainWindow::showTipOfTheDay()
{
    if (!tipsWindow_)
        tipsWindow_ = new TipsWindow;
    // show does nothing for a window that is already visible behind others; raise and
    // activateWindow bring it to the front and ask for the focus.
    tipsWindow_->show();
    tipsWindow_->raise();
    tipsWindow_->activateWindow();
}

void MainWindow::showListInfo()
{
    ListInfo window(context_, this);
    window.exec();
}

void MainWindow::showCheckListHint()
{
    context_.services.messages->ask(tr("Please, select one of the check-tools by clicking on the arrow."),
                                    MessageIcon::Information);
}

// Asks once: endProgram does not go through closeEvent, and should a close event still follow,
// ending_ lets it pass without a second question.
void MainWindow::exitProgram()
{
    if (offerToSave())
        endProgram();
}

// Sets ending_ first, so that a close event arriving during the steps below is accepted without a
// question. RunSplicewell keeps the program running when its last window closes, so hiding windows
// does not end it; the exitRequested signal at the end asks for that.
void MainWindow::endProgram()
{
    // Ends at once: other windows are discarded without their own close handling.
    ending_ = true;
    // An adding run stops instead of going on unseen.
    StopAdding(context_);
    if (tipsWindow_)
        tipsWindow_->hide();
    emit exitRequested();
}

// Closing the window ends the whole program, so this leads to endProgram, unless the answer is
// Cancel or a wanted save yields no file; the event is then ignored and the window stays open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // Set by endProgram: the user has already decided, so no question follows.
    if (ending_) {
        event->accept();
        return;
    }
    const MessageAnswer answer = context_.services.messages->ask(tr("Would you like to save your list?"),
                                                                 MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && SaveListFile(context_, false).isEmpty())) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

// ---------------------------------------------------------------------------------------------
// Adding display

void MainWindow::showProgress(const QString &text, int maximum)
{
    action(QStringLiteral("CancelAdding"))->setEnabled(true);
    panel2_->setText(text);
    addFilesProgressBar_->setMaximum(maximum);
    panel1_->hide();
    addFilesProgressBar_->show();
    cancelOverlay_->show();
    // updateUndoActions asks IsAdding at this moment, so the run has to count as started before
    // showProgress is called, and as ended before hideProgress, or Undo and Redo get the wrong
    // state.
    updateUndoActions();
}

void MainWindow::setProgressValue(int value)
{
    addFilesProgressBar_->setValue(value);
}

int MainWindow::progressValue() const
{
    return addFilesProgressBar_->value();
}

int MainWindow::progressMaximum() const
{
    return addFilesProgressBar_->maximum();
}

void MainWindow::hideProgress()
{
    action(QStringLiteral("CancelAdding"))->setEnabled(false);
    panel2_->clear();
    cancelOverlay_->hide();
    addFilesProgressBar_->hide();
    panel1_->show();
    updateUndoActions();
}

bool MainWindow::isProgressVisible() const
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // main window is not shown.
    return !addFilesProgressBar_->isHidden();
}

// Serves both Escape and the (Cancel) link. It only asks the run to stop; the display is put back
// by hideProgress.
void MainWindow::cancelAdding()
{
    StopAdding(context_);
}
