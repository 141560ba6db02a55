#pragma once
#include <QDialog>

class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct ListContext;

// Filters the list by the value of one column: keeps only the items that have it, or removes
// them. The run goes from the last item to the first, yields so that Cancel can be clicked,
// and ends by closing the dialog. Cancel, Esc and the title bar's close all stop a run.
class RemoveWizard : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveWizard(ListContext &context, QWidget *parent = nullptr);

    bool cancelled() const { return cancelled_; }
    bool isRunning() const { return running_; }
    // Shortest time between two yields of a run; a yield sooner than a screen refresh shows
    // nothing new. 0 yields after every item.
    void setYieldInterval(int milliseconds) { yieldInterval_ = milliseconds; }

public slots:
    void reject() override;

private:
    void fillValues();
    void finish();
    void setChoicesEnabled(bool enabled);

    ListContext &context_;
    QComboBox *columnToCheck_;
    QComboBox *valueToCheck_;
    QRadioButton *keepMatchingRows_;
    QRadioButton *removeMatchingRows_;
    QProgressBar *progressBar_;
    QPushButton *finishButton_;
    QPushButton *cancelButton_;
    bool cancelled_ = false;
    bool running_ = false;
    bool closed_ = false;
    int yieldInterval_ = 15;
};
