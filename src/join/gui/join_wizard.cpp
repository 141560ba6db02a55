#include "join_wizard.h"

#include "setting_keys.h"
#include "cell_text.h"
#include "clock.h"
#include "encoder_error.h"
#include "header_band.h"
#include "join_conclusion.h"
#include "join_job.h"
#include "join_progress.h"
#include "join_request.h"
#include "list_context.h"
#include "media_list.h"
#include "message_boxes.h"
#include "settings_conversions.h"
#include "shell_launcher.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}

} // namespace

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

    connect(ElapsedTimer, &QTimer::timeout, this, &JoinWizard::ElapsedTimerTick);
    connect(CancelButton, &QPushButton::clicked, this, &JoinWizard::CancelButtonClick);
    connect(OptionsButton, &QPushButton::clicked, this, &JoinWizard::OptionsButtonClick);
    connect(OptionsLaunchFile, &QAction::triggered, this,
            [this] { context_.services.shell->openFile(outputFile()); });
    connect(OptionsOpenFolder, &QAction::triggered, this,
            [this] { context_.services.shell->showInFolder(outputFile()); });
}

JoinWizard::~JoinWizard() = default;

void JoinWizard::StartJoinProcess(const QString &OutputFile, const QString &ExistingProfileName,
                                  const QString &CustomProfilePath, bool keepOriginalStreams, bool replaceExisting,
                                  const LoudnessTarget &loudness)
{
    outputFile_ = OutputFile;
    try {
        const MediaList &list = *context_.list;
        JoinRequest request;
        for (int position = 1; position <= list.count(); ++position)
            request.items << list.filepath(position);
        request.listType = list.listType();
        // A copy of the files' own streams takes no profile.
        if (keepOriginalStreams)
            request.profile = ProfileChoice::originalStreams();
        else if (!CustomProfilePath.isEmpty())
            request.profile = ProfileChoice::file(CustomProfilePath);
        else
            request.profile = ProfileChoice::builtIn(ExistingProfileName);
        request.outputPath = OutputFile;
        request.replaceExisting = replaceExisting;
        request.encodingThreads =
            EncodingThreadsFromSetting(Settings::Read(Settings::kEncodingThreads));
        request.skipDamaged = Settings::IsChecked(Settings::kSkipDamaged);
        request.loudness = keepOriginalStreams ? LoudnessTarget::off() : loudness;

        job_ = new JoinJob(MakeJoinPlan(request), this);
        connect(job_, &JoinJob::stateChanged, this, &JoinWizard::JobStateChanged);
        connect(job_, &JoinJob::filesChecked, this, &JoinWizard::ShowFilesChecked);
        connect(job_, &JoinJob::progressed, this, &JoinWizard::ShowProgress);
        connect(job_, &JoinJob::warned, this, [this](const JoinWarning &warning) { warnings_ << warning; });
        connect(job_, &JoinJob::concluded, this, &JoinWizard::JobConcluded);
        // The files are checked on the join's worker, so the window appears at once, shows the
        // check, and Cancel works during it; a file that fails the check comes back as a failure
        // while checking, answered like an error here.
        job_->start();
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
    ProgressBar->setValue(0);
    ElapsedSeconds = 0;
    startedAt_ = context_.services.clock->steadyMilliseconds();
    CancelRequested = false;
    ElapsedTimer->start();
    // What the join told before the window was there.
    if (job_ && job_->state() == JoinState::Checking)
        ShowFilesChecked(job_->checkedFiles(), job_->fileCount());
    else
        ShowProgress(job_ ? job_->progress() : JoinProgress());
}

void JoinWizard::setProgressValue(qint64 seconds)
{
    ProgressBar->setValue(clampToInt(std::min(seconds, progressMaximum_)));
}

void JoinWizard::JobStateChanged(JoinState state)
{
    if (loaded_ && !finished_ && state == JoinState::Checking)
        ShowFilesChecked(job_->checkedFiles(), job_->fileCount());
    else if (loaded_ && !finished_ && state == JoinState::Running)
        endCheck();
}

void JoinWizard::ShowFilesChecked(int checked, int total)
{
    if (!loaded_ || finished_)
        return;
    const auto count = [](qint64 n) { return n == 0 ? QStringLiteral("0") : FormatGrouped(n); };
    header_->subtitleLabel()->setText(tr("Checking files... %1 of %2").arg(count(checked), count(total)));
    ProgressBar->setRange(0, std::max(1, total));
    ProgressBar->setValue(checked);
    checking_ = true;
}

void JoinWizard::endCheck()
{
    if (!checking_)
        return;
    // The check is over: from here on the bar shows the seconds joined.
    checking_ = false;
    header_->subtitleLabel()->setText(tr("Your files are being joined..."));
    ProgressBar->setRange(0, clampToInt(progressMaximum_));
    ProgressBar->setValue(0);
}

void JoinWizard::takeMeasuredLength(double inputSeconds)
{
    if (progressMaximum_ > 0 || inputSeconds <= 0)
        return;
    progressMaximum_ = std::llround(inputSeconds);
    ProgressBar->setRange(0, clampToInt(progressMaximum_));
}

void JoinWizard::ShowProgress(const JoinProgress &progress)
{
    if (!loaded_ || finished_)
        return;
    endCheck();
    takeMeasuredLength(progress.inputSeconds);
    const qint64 value = std::clamp<qint64>(std::llround(progress.secondsWritten), 0, progressMaximum_);
    setProgressValue(value);
    WrittenSizeLabel->setText(FormatKilobytes(std::llround(double(progress.bytesWritten) / 1024.0)));
    if (progressMaximum_ > 0) {
        const float percent = std::nearbyint(static_cast<float>(value) / static_cast<float>(progressMaximum_) * 100.0f);
        setWindowTitle(tr("Join Wizard (%1%)").arg(static_cast<int>(percent)));
    }
}

void JoinWizard::ElapsedTimerTick()
{
    // Measured, not counted: a tick that came late (the window was busy) must not make the
    // time fall behind.
    ElapsedSeconds = (context_.services.clock->steadyMilliseconds() - startedAt_) / 1000;
    ElapsedTimeLabel->setText(FormatDuration(ElapsedSeconds));
}

void JoinWizard::JobConcluded(const JoinConclusion &conclusion)
{
    // A join the window ended itself (Cancel, or a failed start) was answered then.
    if (finished_)
        return;
    LoadWindow();
    if (conclusion.state == JoinState::Failed && conclusion.error) {
        const EncoderError &error = *conclusion.error;
        if (conclusion.failedWhileChecking) {
            // A file that failed the check: as when the start itself fails.
            ShowErrorMessage(error.number(), error.description());
            CancelSteps();
            return;
        }
        // A join that the engine ended with an error must not look finished. The engine has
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
    showWarnings();
}

void JoinWizard::showWarnings()
{
    if (warnings_.isEmpty())
        return;
    // A few lines at most; the rest is counted.
    constexpr int kShown = 5;
    QStringList lines;
    for (const JoinWarning &warning : warnings_.mid(0, kShown))
        lines << warning.description;
    if (warnings_.size() > kShown)
        lines << tr("... and %1 more").arg(warnings_.size() - kShown);
    WarningsLabel->setText(lines.join(QLatin1Char('\n')));
    WarningsLabel->show();
}

void JoinWizard::FinishJoin()
{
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
    if (job_)
        takeMeasuredLength(job_->progress().inputSeconds);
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
    if (job_ && (job_->state() == JoinState::Checking || job_->state() == JoinState::Running)) {
        setWindowTitle(tr("Join Wizard (Cancelling...)"));
        // Returns once the engine has removed what it wrote; a file of the output's name (never
        // touched by an unfinished join) stays as it is.
        job_->stop();
    }
    checking_ = false;
    FinishJoin();
    CancelButton->setEnabled(true);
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
