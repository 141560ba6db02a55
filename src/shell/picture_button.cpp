#include "picture_button.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString &normalPicture, const QString &pressedPicture, const QString &toolTip,
                             QWidget *parent)
    : QWidget(parent), normal_(normalPicture), pressedIcon_(pressedPicture)
{
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    (pressed_ ? pressedIcon_ : normal_).paint(&painter, rect());
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    update();
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    update();
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::RightButton)
        emit rightReleased();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit clicked(event->button());
}
