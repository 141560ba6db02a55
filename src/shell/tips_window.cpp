/*
 * Shows one tip at a time, read from the settings by number. ChooseTip() turns a random draw into
 * a number, lets a pending welcome tip take its place, and puts the text in the read-only box; the
 * constructor calls it once and the Next button calls it again. The start-up check box is loaded
 * on construction and written back when the window closes. A palette change recolours the tip
 * text, so it follows the theme while the window is open.
 */
#include "tips_window.h"

#include "setting_keys.h"
#include "dialog_frame.h"
#include "palette_colors.h"
#include "settings_conversions.h"
#include "window_placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The window is made for a tip of this length at most.
constexpr int kLongestTip = 254;
} // namespace

// For a count of 10, a draw of 0.25 gives 2.5 and so tip 2, 0.75 gives 7.5 and so tip 8, and
// 0.03125 gives 0.3125, which rounds to 0 and becomes 1. A count of 0 also yields 1.
int TipNumberForDraw(int count, double r)
{
    const float product = static_cast<float>(count) * static_cast<float>(r);
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    int n = static_cast<int>(std::nearbyint(product));
    return n == 0 ? 1 : n;
}

TipsWindow::TipsWindow(std::function<double()> draw, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      draw_(std::move(draw)),
      tipText_(new QPlainTextEdit),
      showAtStartup_(new QCheckBox(tr("&Show at startup")))
{
    DialogFrame frame(this, tr("Tip of the day"), tr("Did you know that..."),
                      QStringLiteral(":/icons/header_tips.svg"));
    nextTipButton_ = frame.addButton(tr("&Next"), QStringLiteral("NextTipButton"), QDialogButtonBox::ActionRole);
    closeButton_ = frame.addButton(tr("&Close"), QStringLiteral("CloseButton"), QDialogButtonBox::RejectRole);

    setWindowTitle(tr("Tip of the day"));
    setObjectName(QStringLiteral("TipsWindow"));
    // Closing deletes the object, so pointers to it must not be used afterwards, and closeEvent is
    // the last chance to save the check box.
    setAttribute(Qt::WA_DeleteOnClose);
    tipText_->setObjectName(QStringLiteral("TipText"));
    showAtStartup_->setObjectName(QStringLiteral("ShowAtStartup"));

    tipText_->setReadOnly(true);
    tipText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyTipColour();
    tipText_->setFixedSize(380, 110);

    frame.body()->addWidget(tipText_);
    frame.addToButtonRow(showAtStartup_);

    connect(nextTipButton_, &QPushButton::clicked, this, &TipsWindow::ChooseTip);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    LoadTipsSetting();
    ChooseTip();
    // The size is settled before centring, since the centred position depends on it.
    adjustSize();
    CenterOnScreen(this);
}

void TipsWindow::ChooseTip()
{
    const int count = Settings::Read(Settings::kTipCount).value_or(0);
    double r = 0;
    if (draw_) {
        r = draw_();
    } else {
        QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        r = generator.generateDouble();
    }
    int n = TipNumberForDraw(count, r);
    // The drawn number remains the fallback if no welcome number is stored. The flag is cleared at
    // once, so the next call goes by the draw.
    if (Settings::Read(Settings::kShowWelcomeTip)) {
        n = Settings::Read(Settings::kWelcomeTip).value_or(n);
        Settings::Write(Settings::kShowWelcomeTip, false);
    }
    // A tip of 300 characters would lose its last 46; an empty one is replaced by the error text.
    QString tip = Settings::Read(Settings::TipKey(n)).left(kLongestTip);
    if (tip.isEmpty())
        tip = tr("Error while trying to input [Tips] section. Please, re-install Splicewell!");
    tipText_->setPlainText(tip);
}

void TipsWindow::LoadTipsSetting()
{
    ApplyCheckBoxSetting(showAtStartup_, Settings::Read(Settings::kShowTipsAtStartup));
}

void TipsWindow::SaveTipsSetting()
{
    Settings::Write(Settings::kShowTipsAtStartup, showAtStartup_->checkState());
}

void TipsWindow::closeEvent(QCloseEvent *event)
{
    SaveTipsSetting();
    QWidget::closeEvent(event);
}

void TipsWindow::applyTipColour()
{
    // Set while the palette is being changed, so that a PaletteChange arriving meanwhile does not
    // make changeEvent call this method again.
    applyingColour_ = true;
    QPalette pal = tipText_->palette();
    pal.setColor(QPalette::Text, AccentTextColor(pal));
    tipText_->setPalette(pal);
    applyingColour_ = false;
}

void TipsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (!applyingColour_ && event->type() == QEvent::PaletteChange)
        applyTipColour();
}

void TipsWindow::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Esc as a QDialog does. Using close() also brings in
    // closeEvent, which saves the check box.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
