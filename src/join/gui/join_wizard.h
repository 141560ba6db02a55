#pragma once
#include <QDialog>

class HeaderBand;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class WMEncoder;
struct ListContext;

// The window of one join run: sets up the encoder with one source group per list item,
// shows progress, elapsed time and written size, and offers Cancel, then Close and Options.
class JoinWizard : public QDialog
{
    Q_OBJECT
public:
    // owner is the main window; the window is modal over it.
    explicit JoinWizard(ListContext &context, QWidget *owner = nullptr);
    ~JoinWizard() override;

    // The encoder of the current join. It outlives the join window and the output settings
    // dialog; only the next CreateEncoder replaces it.
    static WMEncoder *objWMEncoder();
    // Replaces the encoder by a fresh one; nullptr when none can be made.
    static WMEncoder *CreateEncoder();

    // Sets up and starts the encoder, returning without waiting: the files are checked, then
    // joined, while the window shows how far it got. A failing step, also one of the check, is
    // reported and leaves the window in its cancelled state. keepOriginalStreams: the files'
    // own streams are copied, without a profile (both profile arguments are then unused).
    void StartJoinProcess(const QString &OutputFile, const QString &ExistingProfileName,
                          const QString &CustomProfilePath, bool keepOriginalStreams = false);

    // The progress bar's maximum in seconds (0 when the length is unknown).
    qint64 progressMaximum() const { return progressMaximum_; }
    bool isFinished() const { return finished_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void LoadWindow();
    void TimerTick();
    void ElapsedTimerTick();
    void EncoderStateChanged(int enumState);
    void FinishJoin();
    void CancelButtonClick();
    void CancelSteps();
    void OptionsButtonClick();
    void ShowErrorMessage(int number, const QString &description);
    // "Checking files... 120 of 1,000" while the engine checks the files; true while it does.
    bool showCheck();
    void takeMeasuredLength();
    void showWarnings();
    QString outputFile() const;
    void setProgressValue(qint64 seconds);

    ListContext &context_;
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
    QTimer *Timer;
    QTimer *ElapsedTimer;
};
