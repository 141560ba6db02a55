#include "picture_button.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PictureButton::PictureButton(const QString &normalPicture, const QString &pressedPicture, const QString &toolTip,
                             QWidget *parent)
    : QAbstractButton(parent), normal_(normalPicture), pressedIcon_(pressedPicture)
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a mouse click leaves the focus where it was (on the list).
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // The base class reports a left click (mouse or keyboard) as clicked().
    connect(this, &QAbstractButton::clicked, this, [this] { emit activated(Qt::LeftButton); });
}

void PictureButton::setPressedLook(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    (pressed_ || isDown() ? pressedIcon_ : normal_).paint(&painter, rect());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    setPressedLook(true);
    if (event->button() == Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    setPressedLook(false);
    if (event->button() == Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::RightButton || !rect().contains(event->position().toPoint()))
        return;
    emit rightReleased();
    emit activated(Qt::RightButton);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Space is the base class's; Enter runs the button too, as users of list panels expect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's right button is handled on its release; the keyboard's menu request here.
    if (event->reason() != QContextMenuEvent::Mouse)
        emit rightReleased();
    event->accept();
}
