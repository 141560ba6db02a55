/*
 * Takes the program from launch to a main window with a list in it. load() prepares the settings
 * folder, the optional log and the settings file, creates the hidden Tips window, then either
 * finishes at once or shows the splash and starts the timer. The timer, a mouse press or the skip
 * setting leads to finishStartup(), which does its work once: it shows the main window, opens what
 * the command line named or runs the New List dialog, and shows the tips last. Each step relies on
 * the one before, so the order matters.
 */
#include "splashscreen.h"

#include "add_files.h"
#include "application_settings.h"
#include "setting_keys.h"
#include "clock.h"
#include "debug_log.h"
#include "file_functions.h"
#include "link_label.h"
#include "list_file_commands.h"
#include "list_layout.h"
#include "main_window.h"
#include "media_list.h"
#include "message_boxes.h"
#include "new_list_dialog.h"
#include "product_info.h"
#include "shell_launcher.h"
#include "tips_window.h"
#include "window_placement.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 300;
// Where the picture's lower panel begins (below its line at 190 to 193).
constexpr int kPanelTop = 193;
}

Splashscreen::Splashscreen(PlatformServices services, const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(services),
      arguments_(arguments),
      versionLabel_(new QLabel(this)),
      visitUsAtValue_(new LinkLabel(ProductInfo::webPage(), this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Splashscreen"));
    setFixedSize(kSplashWidth, kSplashHeight);
    versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    visitUsAtValue_->setObjectName(QStringLiteral("VisitUsAtValue"));

    QFont versionFont = versionLabel_->font();
    versionFont.setItalic(true);
    versionFont.setPointSize(versionFont.pointSize() + 6);
    versionLabel_->setFont(versionFont);
    QPalette white = versionLabel_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    versionLabel_->setPalette(white);
    versionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel_->setGeometry(kSplashWidth - 260, 150, 240, 36);

    auto *visitUs = new QLabel(tr("Visit us at:"), this);
    visitUs->setGeometry(16, 196, 80, 20);
    visitUsAtValue_->setGeometry(96, 196, 300, 20);
    auto *disclaimerTitle = new QLabel(tr("Disclaimer:"), this);
    QFont bold = disclaimerTitle->font();
    bold.setBold(true);
    disclaimerTitle->setFont(bold);
    disclaimerTitle->setGeometry(16, 220, 200, 18);
    auto *disclaimer = new QLabel(
        tr("This program is provided as is, without any warranty. Keep copies of your media "
                       "files: you use it at your own risk."),
        this);
    disclaimer->setWordWrap(true);
    disclaimer->setGeometry(16, 238, kSplashWidth - 32, 48);

    connect(visitUsAtValue_, &LinkLabel::clicked, this, [this] {
        services_.shell->openUrl(QUrl(ProductInfo::webPage()));
    });
    timer_->setInterval(2000);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &Splashscreen::finishStartup);
}

Splashscreen::~Splashscreen() = default;

void Splashscreen::load()
{
    QString appData = SpecialFolderPath(SpecialFolder::ApplicationData);
    if (appData.isEmpty())
        services_.messages->ask(tr("ApplicationData Folder does not exist!"), MessageIcon::Critical);
    const QString settingsFolder = appData + QStringLiteral("/Corvane/Splicewell");
    // The folder is created and registered before the log is opened in it and the settings file is
    // looked up.
    CreateDirectoryChain(settingsFolder);
    SetApplicationSettingsPath(settingsFolder);

    // openStartupFiles() repeats this test, so a change to the switch has to be made in both
    // places.
    if (arguments_.size() == 1 && arguments_.constFirst() == QLatin1String("/debug")) {
        const QDateTime now = services_.clock->now();
        // The name holds the day, month, year and time to the second: a start at 14:07:09 gives a
        // name ending in 140709.log, and starts in different seconds get separate files.
        DebugLog::start(settingsFolder + QLatin1Char('/') + now.toString(QStringLiteral("ddMMyyyyhhmmss")) + QStringLiteral(".log"));
        // The general date-and-time form: the short date, then the time with seconds.
        LogDebugEvent(QStringLiteral("LogFile created on: ") + QLocale().toString(now.date(), QLocale::ShortFormat)
                          + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss")),
                      4);
        services_.messages->ask(tr("Splicewell is now running in debug-mode."), MessageIcon::Information);
    }

    // Done only when no settings file exists, so a user's own values survive, and before the Tips
    // window and the skip test read any setting.
    if (!FileExists(SettingsFilePath())) {
        QFile::copy(ProgramDataFolder() + QStringLiteral("/DefaultSettings.ini"), SettingsFilePath());
        LogDebugEvent(QStringLiteral("'DefaultSettings.ini' has been copied to 'AppData\\Settings.ini'."), 4);
    }

    versionLabel_->setText(tr("Version: ") + ProductInfo::versionText());

    // The Tips window is made now, hidden: it picks its tip (and uses up a welcome tip) at once.
    tipsWindow_ = new TipsWindow;
    const bool skip = Settings::IsChecked(Settings::kDoNotShowSplashAtStartup);
    // finishStartup() runs inside this call, so startupFinished is emitted before load() returns
    // and its receivers must be connected beforehand.
    if (skip) {
        skipped_ = true;
        finishStartup();
        return;
    }
    timer_->start();
    CenterOnScreen(this);
    show();
}

void Splashscreen::finishStartup()
{
    // The timer, a click and load() can all lead here. The flag is set before the New List dialog
    // runs its own event loop, so a late event cannot build a second main window.
    if (finished_)
        return;
    finished_ = true;
    timer_->stop();
    hide();

    mainWindow_ = new MainWindow(services_);
    connect(mainWindow_, &MainWindow::exitRequested, this, &Splashscreen::exitRequested);
    mainWindow_->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow_->setTipsWindow(tipsWindow_);
    CenterOnScreen(mainWindow_);
    mainWindow_->show();
    if (!openStartupFiles()) {
        // NewList reads this flag in its constructor, so it is set first; it makes the dialog
        // insist on a list, or create one at once from the saved choice.
        mainWindow_->context().startingUp = true;
        NewList dialog(mainWindow_->context(), mainWindow_);
        dialog.run();
    }
    // Comes after the modal dialog has returned, so the tip does not compete with it. The pointer
    // is null if load() has not run.
    if (tipsWindow_ && tipsWindow_->showAtStartup()->isChecked())
        tipsWindow_->show();
    emit startupFinished();
}

bool Splashscreen::openStartupFiles()
{
    // "/debug" alone is the debug switch, not a file.
    if (arguments_.size() == 1 && arguments_.constFirst() == QLatin1String("/debug"))
        return false;
    QStringList lists;
    QStringList media;
    for (const QString &argument : arguments_) {
        // Paths are kept whole, as the file manager gives them, from where the program started.
        const QString path = QFileInfo(argument).absoluteFilePath();
        (LooksLikeListFile(path) ? lists : media) << path;
    }
    ListContext &context = mainWindow_->context();
    bool opened = false;
    if (!lists.isEmpty()) {
        LogDebugEvent(QStringLiteral("Opening the list file given on the command line: ") + lists.constFirst(), 4);
        opened = OpenListFileAt(context, lists.constFirst());
    }
    // Without media files the result is that of the opening, so a list file that fails to open
    // leads finishStartup() to the New List dialog.
    if (media.isEmpty())
        return opened;
    // The list takes the type of the first media file (or keeps the opened list's); files of
    // the other type would be items it cannot join, so they are left out, and named.
    ListType type = opened ? context.list->listType() : ListType::None;
    // Stops at the first file whose type is known; when an opened list has already given a type,
    // the loop does not run at all.
    for (qsizetype i = 0; type == ListType::None && i < media.size(); ++i)
        type = MediaFileListType(media.at(i)).value_or(ListType::None);
    if (type == ListType::None)
        type = ListTypeForFiles(media);
    QStringList kept;
    QStringList leftOut;
    for (const QString &path : std::as_const(media)) {
        // A file of unknown type is kept. For an Audio list, one Audio, one Video and one unknown
        // file give two kept and one left out.
        const std::optional<ListType> fileType = MediaFileListType(path);
        (fileType && *fileType != type ? leftOut : kept) << path;
    }
    if (!opened)
        StartNewList(context, type);
    if (!leftOut.isEmpty()) {
        // With 13 files left out, the message names 10 and adds that there are 3 more.
        constexpr qsizetype kNamed = 10;
        QStringList names;
        for (qsizetype i = 0; i < std::min(kNamed, leftOut.size()); ++i)
            names << QFileInfo(leftOut.at(i)).fileName();
        if (leftOut.size() > kNamed)
            names << tr("... and %1 more").arg(leftOut.size() - kNamed);
        services_.messages->ask(tr("These files are not of the list's type (%1) and were left out:\n\n%2")
                                    .arg(ListTypeName(type), names.join(QLatin1Char('\n'))),
                                MessageIcon::Exclamation);
    }
    // As if they had been dropped on the list, with the adding display and Cancel.
    AddDroppedFiles(context, kept);
    // True even if a list file failed to open, because StartNewList() has then made a list for the
    // media.
    return true;
}

void Splashscreen::mousePressEvent(QMouseEvent *)
{
    finishStartup();
}

void Splashscreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture, or a plain colour if it cannot be loaded, fills the whole window first; the
    // panel is painted over it afterwards, from y = 193 down, 300 - 193 = 107 pixels high.
    QSvgRenderer picture(QStringLiteral(":/icons/splash.svg"));
    if (picture.isValid())
        picture.render(&painter, rect());
    else
        painter.fillRect(rect(), QColor(40, 70, 120));
    // The texts below the picture are in the palette's colours (near-white under a dark one):
    // their panel is too, below the picture's amber line.
    painter.fillRect(QRect(0, kPanelTop, kSplashWidth, kSplashHeight - kPanelTop), palette().color(QPalette::Window));
}
