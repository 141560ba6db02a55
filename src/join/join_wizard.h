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

    // Sets up and starts the encoder, returning without waiting for the encoding. A failing
    // step is reported and leaves the window in its cancelled state.
    void StartJoinProcess(const QString &OutputFile, const QString &ExistingProfileName,
                          const QString &CustomProfilePath);

    // Longest wait for a partial output file to become deletable.
    void setDeleteWaitMilliseconds(int milliseconds) { deleteWaitMilliseconds_ = milliseconds; }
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
    // Deletes the output file, waiting a bounded time while the encoder still holds it.
    bool DeleteOutputFile(bool showCancelling);
    QString outputFile() const;
    void setProgressValue(qint64 seconds);

    ListContext &context_;
    bool loaded_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool CancelRequested = false;
    qint64 ElapsedSeconds = 0;
    qint64 progressMaximum_ = 0;
    int deleteWaitMilliseconds_ = 10000;

    HeaderBand *header_;
    QLabel *ElapsedTime;
    QLabel *ElapsedTimeLabel;
    QLabel *WrittenSize;
    QLabel *WrittenSizeLabel;
    QProgressBar *ProgressBar;
    QPushButton *CancelButton;
    QPushButton *OptionsButton;
    QMenu *OptionsMenu;
    QAction *OptionsLaunchFile;
    QAction *OptionsOpenFolder;
    QTimer *Timer;
    QTimer *ElapsedTimer;
};
