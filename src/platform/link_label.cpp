/*
 * Makes a QLabel look like a link and turns a left-button release inside it into clicked();
 * releasing outside cancels the click.
 */
#include "link_label.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    // The label is still used after the signal, so a slot that removes it needs deleteLater().
    QLabel::mouseReleaseEvent(event);
}
