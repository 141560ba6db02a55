/*
 * Lays out a dialog window as a header, a body and a bottom button row, and sizes the window to
 * its contents. The constructor builds the row as a stretch followed by the button box, and
 * addToButtonRow() relies on that order to find its insertion point. The first stretching widget
 * replaces the stretch, and rowStretches_ records this for later insertions.
 */
#include "dialog_frame.h"

#include "header_band.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogFrame::DialogFrame(QWidget *window, const QString &title, const QString &subtitle, const QString &iconResource)
    : header_(new HeaderBand(title, subtitle, iconResource, window)),
      body_(new QVBoxLayout),
      buttonRow_(new QHBoxLayout),
      buttons_(new QDialogButtonBox(window))
{
    body_->setContentsMargins(12, 8, 12, 0);
    buttonRow_->setContentsMargins(12, 0, 12, 0);
    buttonRow_->addStretch(1);
    buttonRow_->addWidget(buttons_);

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(header_);
    layout->addLayout(body_);
    layout->addSpacing(4);
    layout->addLayout(buttonRow_);
    // The dialogs have a fixed size: exactly what their contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DialogFrame::addToButtonRow(QWidget *widget, int stretch)
{
    const int beforeButtons = buttonRow_->indexOf(buttons_);
    if (stretch > 0 && !rowStretches_) {
        rowStretches_ = true;
        // takeAt() hands the layout item to the caller, so it must be deleted here.
        delete buttonRow_->takeAt(beforeButtons - 1); // the widget takes the stretch's room
        buttonRow_->insertWidget(beforeButtons - 1, widget, stretch);
        return;
    }
    // With a check box, the stretch and the buttons at 0, 1 and 2, a new widget goes in at 1,
    // before the stretch. Once a widget has replaced the stretch, it goes in at 2, directly before
    // the buttons.
    buttonRow_->insertWidget(rowStretches_ ? beforeButtons : beforeButtons - 1, widget, stretch);
}

QPushButton *DialogFrame::addButton(const QString &text, const QString &objectName, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = buttons_->addButton(text, role);
    button->setObjectName(objectName);
    // Enter is each dialog's own business; no button takes it by being focused.
    button->setAutoDefault(false);
    return button;
}
