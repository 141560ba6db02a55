#include "join_wizard.h"

#include "application_settings.h"
#include "cell_text.h"
#include "clock.h"
#include "existing_profiles.h"
#include "header_band.h"
#include "list_context.h"
#include "media_list.h"
#include "message_boxes.h"
#include "settings_conversions.h"
#include "shell_launcher.h"
#include "window_placement.h"
#include "wm_encoder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Owned by the application object, so it is gone before the application is.
QPointer<WMEncoder> g_encoder;

// Reported when no encoder object could be made (outside the engine's own numbers).
constexpr int kNoEncoderError = 1000;

int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}

QString groupName(int position)
{
    return QStringLiteral("SG") + QString::number(position);
}

} // namespace

WMEncoder *JoinWizard::objWMEncoder()
{
    return g_encoder.data();
}

WMEncoder *JoinWizard::CreateEncoder()
{
    delete g_encoder.data();
    g_encoder = nullptr;
    try {
        g_encoder = new WMEncoder(QCoreApplication::instance());
    } catch (const EncoderError &) {
        // The join then reports that there is no encoder.
    }
    return g_encoder.data();
}

JoinWizard::JoinWizard(ListContext &context, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context)
{
    setWindowTitle(tr("Join Wizard"));

    header_ = new HeaderBand(tr("Join Wizard"), tr("Your files are being joined..."),
                             QStringLiteral(":/icons/header_join.svg"), this);
    header_->titleLabel()->setObjectName(QStringLiteral("HeaderText"));
    header_->subtitleLabel()->setObjectName(QStringLiteral("HeaderSubText"));

    ElapsedTime = new QLabel(tr("Elapsed time:"), this);
    ElapsedTime->setObjectName(QStringLiteral("ElapsedTime"));
    ElapsedTimeLabel = new QLabel(QStringLiteral("00:00:00"), this);
    ElapsedTimeLabel->setObjectName(QStringLiteral("ElapsedTimeLabel"));
    WrittenSize = new QLabel(tr("Total written size:"), this);
    WrittenSize->setObjectName(QStringLiteral("WrittenSize"));
    WrittenSizeLabel = new QLabel(QStringLiteral("0 KB"), this);
    WrittenSizeLabel->setObjectName(QStringLiteral("WrittenSizeLabel"));
    WarningsLabel = new QLabel(this);
    WarningsLabel->setObjectName(QStringLiteral("WarningsLabel"));
    WarningsLabel->setWordWrap(true);
    WarningsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    WarningsLabel->hide();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMinimumWidth(360);

    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OptionsButton = new QPushButton(tr("&Options"), this);
    OptionsButton->setObjectName(QStringLiteral("OptionsButton"));
    OptionsButton->setEnabled(false);
    for (QPushButton *button : {CancelButton, OptionsButton}) {
        button->setAutoDefault(false);
        // A click leaves no focus mark on the button.
        button->setFocusPolicy(Qt::TabFocus);
    }

    OptionsMenu = new QMenu(tr("&Options"), this);
    OptionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
    OptionsLaunchFile = OptionsMenu->addAction(tr("&Launch File"));
    OptionsLaunchFile->setObjectName(QStringLiteral("OptionsLaunchFile"));
    OptionsOpenFolder = OptionsMenu->addAction(tr("&Open Folder"));
    OptionsOpenFolder->setObjectName(QStringLiteral("OptionsOpenFolder"));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(10);
    ElapsedTimer = new QTimer(this);
    ElapsedTimer->setObjectName(QStringLiteral("ElapsedTimer"));
    ElapsedTimer->setInterval(1000);

    auto *figures = new QGridLayout;
    figures->addWidget(ElapsedTime, 0, 0);
    figures->addWidget(ElapsedTimeLabel, 0, 1);
    figures->addWidget(WrittenSize, 1, 0);
    figures->addWidget(WrittenSizeLabel, 1, 1);
    figures->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OptionsButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addLayout(figures);
    body->addSpacing(6);
    body->addWidget(ProgressBar);
    body->addWidget(WarningsLabel);
    body->addSpacing(12);
    body->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(header_);
    root->addLayout(body);

    connect(Timer, &QTimer::timeout, this, &JoinWizard::TimerTick);
    connect(ElapsedTimer, &QTimer::timeout, this, &JoinWizard::ElapsedTimerTick);
    connect(CancelButton, &QPushButton::clicked, this, &JoinWizard::CancelButtonClick);
    connect(OptionsButton, &QPushButton::clicked, this, &JoinWizard::OptionsButtonClick);
    connect(OptionsLaunchFile, &QAction::triggered, this,
            [this] { context_.services.shell->openFile(outputFile()); });
    connect(OptionsOpenFolder, &QAction::triggered, this,
            [this] { context_.services.shell->showInFolder(outputFile()); });
    if (WMEncoder *encoder = objWMEncoder())
        connect(encoder, &WMEncoder::OnStateChange, this, &JoinWizard::EncoderStateChanged);
}

JoinWizard::~JoinWizard() = default;

void JoinWizard::StartJoinProcess(const QString &OutputFile, const QString &ExistingProfileName,
                                  const QString &CustomProfilePath, bool keepOriginalStreams)
{
    try {
        WMEncoder *encoder = objWMEncoder();
        if (!encoder)
            throw EncoderError(kNoEncoderError, tr("The encoder could not be created."));
        SourceGroupCollection &groups = encoder->GetSourceGroupCollection();

        WMEncProfile2 customProfile;
        const WMEncProfile *profile = nullptr;
        // A copy of the files' own streams takes no profile.
        encoder->SetKeepOriginalStreams(keepOriginalStreams);
        if (!keepOriginalStreams && !CustomProfilePath.isEmpty()) {
            customProfile.LoadFromFile(CustomProfilePath);
            profile = &customProfile;
        } else if (!keepOriginalStreams) {
            profile = FindExistingProfile(encoder->GetProfileCollection(), ExistingProfileName);
        }

        const MediaList &list = *context_.list;
        const int count = list.count();
        const bool video = list.listType() == ListType::Video;
        for (int position = 1; position <= count; ++position) {
            const QString name = groupName(position);
            groups.Add(name);
            groups.Item(name).AddSource(static_cast<int>(SourceType::Audio)).SetInput(list.filepath(position), {}, {});
            if (video)
                groups.Item(name).AddSource(static_cast<int>(SourceType::Video)).SetInput(list.filepath(position), {}, {});
            if (!keepOriginalStreams) {
                if (!profile)
                    throw EncoderError(ErrorNoProfile,
                                       tr("The output profile \"%1\" does not exist.").arg(ExistingProfileName));
                groups.Item(name).SetProfile(*profile);
            }
            if (position < count)
                groups.Item(name).SetAutoRollover(-1, groupName(position + 1));
        }

        encoder->File().SetLocalFileName(OutputFile);
        encoder->SetEncodingThreads(
            EncodingThreadsFromSetting(ReadSetting(QStringLiteral("Join"), QStringLiteral("EncodingThreads"))));
        encoder->SetSkipDamaged(ReadSetting(QStringLiteral("Join"), QStringLiteral("SkipDamaged")) == QLatin1String("1"));
        // Start checks the files on the engine's worker, so the window appears at once, shows
        // the check, and Cancel works during it; a file that fails the check comes back as a
        // failure while preparing, answered like an error here.
        encoder->Start();
    } catch (const EncoderError &error) {
        ShowErrorMessage(error.number(), error.description());
        CancelSteps();
    }
}

void JoinWizard::showEvent(QShowEvent *event)
{
    LoadWindow();
    // On the middle of the screen, not over the main window that owns it.
    if (!event->spontaneous())
        CenterOnScreen(this);
    QDialog::showEvent(event);
}

void JoinWizard::closeEvent(QCloseEvent *event)
{
    // The window has no control box: the window manager may close it only when its Close
    // button could, not while a join runs or its failure is still being reported.
    if (finished_ && CancelButton->isEnabled())
        event->accept();
    else
        event->ignore();
}

void JoinWizard::reject()
{
    // Esc does not close the join window; its button does.
}

void JoinWizard::LoadWindow()
{
    if (loaded_)
        return;
    loaded_ = true;
    progressMaximum_ = context_.list->totalSeconds();
    // An unknown length shows a busy bar until the engine has measured the files.
    ProgressBar->setRange(0, clampToInt(progressMaximum_));
    takeMeasuredLength();
    ProgressBar->setValue(0);
    ElapsedSeconds = 0;
    startedAt_ = context_.services.clock->steadyMilliseconds();
    CancelRequested = false;
    Timer->start();
    ElapsedTimer->start();
}

void JoinWizard::setProgressValue(qint64 seconds)
{
    ProgressBar->setValue(clampToInt(std::min(seconds, progressMaximum_)));
}

bool JoinWizard::showCheck()
{
    WMEncoder *encoder = objWMEncoder();
    const WMEncCheckProgress check = encoder ? encoder->CheckProgress() : WMEncCheckProgress();
    if (check.checking) {
        const auto count = [](qint64 n) { return n == 0 ? QStringLiteral("0") : FormatGrouped(n); };
        header_->subtitleLabel()->setText(
            tr("Checking files... %1 of %2").arg(count(check.checked), count(check.total)));
        ProgressBar->setRange(0, std::max(1, check.total));
        ProgressBar->setValue(check.checked);
        checking_ = true;
        return true;
    }
    if (checking_) {
        // The check is over: from here on the bar shows the seconds joined.
        checking_ = false;
        header_->subtitleLabel()->setText(tr("Your files are being joined..."));
        ProgressBar->setRange(0, clampToInt(progressMaximum_));
        ProgressBar->setValue(0);
    }
    takeMeasuredLength();
    return false;
}

void JoinWizard::takeMeasuredLength()
{
    // The list's cells gave no length: the engine's own measure, once it has checked the files.
    WMEncoder *encoder = objWMEncoder();
    if (progressMaximum_ > 0 || !encoder || encoder->inputDurationSeconds() <= 0)
        return;
    progressMaximum_ = std::llround(encoder->inputDurationSeconds());
    ProgressBar->setRange(0, clampToInt(progressMaximum_));
}

void JoinWizard::TimerTick()
{
    WMEncoder *encoder = objWMEncoder();
    if (!encoder)
        return;
    if (showCheck())
        return;
    try {
        const WMEncFileArchiveStats stats = encoder->Statistics().FileArchiveStats();
        const qint64 encoded = static_cast<qint64>(std::nearbyint(10.0 * stats.FileDuration()));
        const qint64 value = std::clamp<qint64>(encoded, 0, progressMaximum_);
        setProgressValue(value);
        WrittenSizeLabel->setText(FormatKilobytes(static_cast<qint64>(std::nearbyint(10.0 * stats.FileSize()))));
        if (progressMaximum_ > 0) {
            const float percent = std::nearbyint(static_cast<float>(value) / static_cast<float>(progressMaximum_) * 100.0f);
            setWindowTitle(tr("Join Wizard (%1%)").arg(static_cast<int>(percent)));
        }
    } catch (const EncoderError &) {
        // A tick that cannot read the statistics shows nothing new.
    }
}

void JoinWizard::ElapsedTimerTick()
{
    // Measured, not counted: a tick that came late (the window was busy) must not make the
    // time fall behind.
    ElapsedSeconds = (context_.services.clock->steadyMilliseconds() - startedAt_) / 1000;
    ElapsedTimeLabel->setText(FormatDuration(ElapsedSeconds));
}

void JoinWizard::EncoderStateChanged(int enumState)
{
    if (enumState != StateStopped)
        return;
    LoadWindow();
    WMEncoder *encoder = objWMEncoder();
    if (!CancelRequested && !failed_ && encoder && encoder->hasError()) {
        const EncoderError error = encoder->lastError();
        if (encoder->errorWhilePreparing()) {
            // A file that failed the check: as when the start itself fails.
            ShowErrorMessage(error.number(), error.description());
            CancelSteps();
            return;
        }
        // A run that the engine ended with an error must not look finished. The engine has
        // removed what it wrote.
        failed_ = true;
        FinishJoin();
        CancelButton->setEnabled(false);
        showWarnings();
        ShowErrorMessage(error.number(), error.description());
        CancelButton->setEnabled(true);
        return;
    }
    FinishJoin();
    if (!CancelRequested)
        showWarnings();
}

void JoinWizard::showWarnings()
{
    WMEncoder *encoder = objWMEncoder();
    const QStringList warnings = encoder ? encoder->warnings() : QStringList();
    if (warnings.isEmpty())
        return;
    // A few lines at most; the rest is counted.
    constexpr int kShown = 5;
    QStringList lines = warnings.mid(0, kShown);
    if (warnings.size() > kShown)
        lines << tr("... and %1 more").arg(warnings.size() - kShown);
    WarningsLabel->setText(lines.join(QLatin1Char('\n')));
    WarningsLabel->show();
}

void JoinWizard::FinishJoin()
{
    Timer->stop();
    setWindowTitle(tr("Join Wizard"));
    header_->subtitleLabel()->setText(tr("You may now close this wizard..."));
    ElapsedTimer->stop();
    ElapsedTime->setText(tr("Time taken:"));
    if (CancelRequested) {
        WrittenSizeLabel->setText(tr("[Cancelled]"));
    } else if (failed_) {
        WrittenSizeLabel->setText(tr("[Failed]"));
    } else {
        const qint64 bytes = QFileInfo(outputFile()).size();
        WrittenSizeLabel->setText(FormatKilobytes(static_cast<qint64>(std::nearbyint(bytes / 1024.0))));
    }
    takeMeasuredLength();
    if (progressMaximum_ <= 0) {
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(failed_ ? 0 : 1);
    } else {
        ProgressBar->setRange(0, clampToInt(progressMaximum_)); // it may still count checked files
        if (!failed_)
            setProgressValue(progressMaximum_);
    }
    CancelButton->setText(tr("&Close"));
    OptionsButton->setEnabled(!CancelRequested && !failed_);
    finished_ = true;
}

void JoinWizard::CancelButtonClick()
{
    // After the end the button reads "Close" and only closes the window.
    if (finished_) {
        accept();
        return;
    }
    CancelSteps();
}

void JoinWizard::CancelSteps()
{
    LoadWindow();
    CancelButton->setEnabled(false);
    CancelRequested = true;
    if (WMEncoder *encoder = objWMEncoder()) {
        try {
            if (encoder->RunState() == StateRunning) {
                setWindowTitle(tr("Join Wizard (Cancelling...)"));
                // Returns once the engine has removed what it wrote; a file of the output's
                // name (never touched by an unfinished join) stays as it is.
                encoder->Stop();
            }
        } catch (const EncoderError &) {
            // Nothing was written under the output's name either way.
        }
    }
    checking_ = false;
    FinishJoin();
    CancelButton->setEnabled(true);
}

QString JoinWizard::outputFile() const
{
    WMEncoder *encoder = objWMEncoder();
    return encoder ? encoder->File().LocalFileName() : QString();
}

void JoinWizard::OptionsButtonClick()
{
    OptionsMenu->popup(OptionsButton->mapToGlobal(QPoint(0, 0)));
}

void JoinWizard::ShowErrorMessage(int number, const QString &description)
{
    context_.services.messages->ask(
        tr("An error occurred!\n"
                       "Please, verify that the files in your list are valid, and that the selected output profile is valid.\n"
                       "\n"
                       "Error Details:\n(")
            + QString::number(number) + QStringLiteral(") ") + description,
        MessageIcon::Critical);
}
