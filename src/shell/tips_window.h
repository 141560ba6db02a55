#pragma once
#include <QWidget>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The tip number for a draw r in [0, 1): count * r in single precision, rounded half to even,
// with 0 taken as 1.
int TipNumberForDraw(int count, double r);

// The tip of the day: modeless, picks a tip when created and on each "Next".
class TipsWindow : public QWidget
{
    Q_OBJECT
public:
    // draw replaces the clock-seeded random draw in [0, 1) (tests).
    explicit TipsWindow(std::function<double()> draw = {}, QWidget *parent = nullptr);

    void ChooseTip();
    void LoadTipsSetting();
    void SaveTipsSetting();

    QPlainTextEdit *tipText() const { return tipText_; }
    QCheckBox *showAtStartup() const { return showAtStartup_; }
    QPushButton *nextTipButton() const { return nextTipButton_; }
    QPushButton *closeButton() const { return closeButton_; }


protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The tip in the design's dark blue, or the theme's link colour on a dark theme.
    void applyTipColour();
    bool applyingColour_ = false;
    std::function<double()> draw_;
    QPlainTextEdit *tipText_;
    QCheckBox *showAtStartup_;
    QPushButton *nextTipButton_;
    QPushButton *closeButton_;
};
