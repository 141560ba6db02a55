/*
 * Builds a white band with a bold title over an indented subtitle and an optional icon at the
 * right. The widgets are children of the band, which deletes them.
 */
#include "header_band.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

HeaderBand::HeaderBand(const QString &title, const QString &subtitle, const QString &iconResource,
                       QWidget *parent)
    : QWidget(parent), title_(new QLabel(title, this)), subtitle_(new QLabel(subtitle, this))
{
    // A plain child widget does not paint its Window colour without this.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    // The labels inherit this, so the text stays black on white under a dark theme too.
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    subtitle_->setIndent(12);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    auto *row = new QHBoxLayout(this);
    row->addLayout(texts, 1);
    if (!iconResource.isEmpty()) {
        auto *icon = new QLabel(this);
        icon->setPixmap(QIcon(iconResource).pixmap(40, 40));
        row->addWidget(icon);
    }
}
