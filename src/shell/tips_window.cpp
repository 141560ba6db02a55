#include "tips_window.h"

#include "application_settings.h"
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
const QString kTips = QStringLiteral("Tips");

int toIntOrZero(const QString &text, bool *ok)
{
    const int value = text.toInt(ok);
    return *ok ? value : 0;
}
} // namespace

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
    adjustSize();
    CenterOnScreen(this);
}

void TipsWindow::ChooseTip()
{
    bool ok = false;
    const int count = toIntOrZero(ReadSetting(kTips, QStringLiteral("Count")), &ok);
    double r = 0;
    if (draw_) {
        r = draw_();
    } else {
        QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        r = generator.generateDouble();
    }
    int n = TipNumberForDraw(count, r);
    if (ReadSetting(kTips, QStringLiteral("ShowWelcomeTip")) == QLatin1String("True")) {
        const int welcome = toIntOrZero(ReadSetting(kTips, QStringLiteral("WelcomeTip")), &ok);
        if (ok)
            n = welcome;
        WriteSetting(kTips, QStringLiteral("ShowWelcomeTip"), QStringLiteral("False"));
    }
    QString tip = ReadSetting(kTips, QStringLiteral("Tip") + QString::number(n));
    if (tip.isEmpty())
        tip = tr("Error while trying to input [Tips] section. Please, re-install Splicewell!");
    tipText_->setPlainText(tip);
}

void TipsWindow::LoadTipsSetting()
{
    ApplyCheckBoxSetting(showAtStartup_, ReadSetting(kTips, QStringLiteral("ShowAtStartup")));
}

void TipsWindow::SaveTipsSetting()
{
    WriteSetting(kTips, QStringLiteral("ShowAtStartup"), CheckBoxSetting(showAtStartup_));
}

void TipsWindow::closeEvent(QCloseEvent *event)
{
    SaveTipsSetting();
    QWidget::closeEvent(event);
}

void TipsWindow::applyTipColour()
{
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
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
