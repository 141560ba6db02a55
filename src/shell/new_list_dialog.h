#pragma once
#include <QDialog>

struct ListContext;
class QCheckBox;
class QPushButton;
class QRadioButton;

// Asks which type of list to create. At start-up it cannot be left without creating one.
class NewList : public QDialog
{
    Q_OBJECT
public:
    NewList(ListContext &context, QWidget *parent = nullptr);

    // Shows the dialog modally, or creates the list at once when start-up may skip it.
    int run();

    QRadioButton *optionWma() const { return optionWma_; }
    QRadioButton *optionWmv() const { return optionWmv_; }
    QCheckBox *doNotAskMeAgain() const { return doNotAskMeAgain_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QPushButton *createButton() const { return createButton_; }

    void CreateNewList();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void LoadNewListSettings();
    void SaveNewListSettings();

    ListContext &context_;
    QRadioButton *optionWma_;
    QRadioButton *optionWmv_;
    QCheckBox *doNotAskMeAgain_;
    QPushButton *cancelButton_;
    QPushButton *createButton_;
    bool createdAtOnce_ = false;
};
