#pragma once
#include "join_state.h"
#include "join_warning.h"
#include "loudness_target.h"

#include <QDialog>
#include <QList>

class HeaderBand;
class JoinJob;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
struct JoinConclusion;
struct JoinProgress;
struct ListContext;

// The window of one join: asks the engine for the join of the list, shows the check of the
// files, the progress, elapsed time and written size as the join tells them, and offers Cancel,
// then Close and Options.
class JoinWizard : public QDialog
{
    Q_OBJECT
public:
    // owner is the main window; the window is modal over it.
    explicit JoinWizard(ListContext &context, QWidget *owner = nullptr);
    ~JoinWizard() override;

    // Makes the join of the list's items into OutputFile with the chosen profile (a built-in
    // one by its shortened name, or the .prx file CustomProfilePath when given), the
    // Preferences' encoding threads and damaged-files choice, and starts it, returning without
    // waiting: the files are checked, then joined, while the window shows how far it got. A
    // failing step, also one of the check, is reported and leaves the window in its cancelled
    // state. keepOriginalStreams: the files' own streams are copied, without a profile (both
    // profile arguments are then unused).
    // replaceExisting: the user agreed to replace a file of the output's name; it is replaced
    // only when the join is complete. Otherwise a file there (even one that appears during the
    // join) fails the join and stays as it is. loudness: what the items' loudness is evened
    // out to (re-encoding only).
    void StartJoinProcess(const QString &OutputFile, const QString &ExistingProfileName,
                          const QString &CustomProfilePath, bool keepOriginalStreams = false,
                          bool replaceExisting = false, const LoudnessTarget &loudness = LoudnessTarget::off());

    // The join of this window; nullptr before StartJoinProcess and when it could not be made.
    const JoinJob *job() const { return job_; }

    // The progress bar's maximum in seconds (0 when the length is unknown).
    qint64 progressMaximum() const { return progressMaximum_; }
    bool isFinished() const { return finished_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void LoadWindow();
    void ElapsedTimerTick();
    // What the join tells.
    void JobStateChanged(JoinState state);
    void ShowFilesChecked(int checked, int total);
    void ShowProgress(const JoinProgress &progress);
    void JobConcluded(const JoinConclusion &conclusion);
    void FinishJoin();
    void CancelButtonClick();
    void CancelSteps();
    void OptionsButtonClick();
    void ShowErrorMessage(int number, const QString &description);
    // From the check of the files to the seconds joined: the bar and the caption say so.
    void endCheck();
    // The list's cells gave no length: the engine's measure of the files, once it has one.
    void takeMeasuredLength(double inputSeconds);
    void showWarnings();
    QString outputFile() const { return outputFile_; }
    void setProgressValue(qint64 seconds);

    ListContext &context_;
    JoinJob *job_ = nullptr; // a child of the window
    QString outputFile_;
    QList<JoinWarning> warnings_; // as the join told them
    bool loaded_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool CancelRequested = false;
    qint64 ElapsedSeconds = 0;
    qint64 startedAt_ = 0; // the clock's steady count when the window loaded
    qint64 progressMaximum_ = 0;
    bool checking_ = false; // the window shows the check of the files

    HeaderBand *header_;
    QLabel *ElapsedTime;
    QLabel *ElapsedTimeLabel;
    QLabel *WrittenSize;
    QLabel *WrittenSizeLabel;
    QLabel *WarningsLabel; // what the join skipped, shown when it has ended
    QProgressBar *ProgressBar;
    QPushButton *CancelButton;
    QPushButton *OptionsButton;
    QMenu *OptionsMenu;
    QAction *OptionsLaunchFile;
    QAction *OptionsOpenFolder;
    QTimer *ElapsedTimer;
};
