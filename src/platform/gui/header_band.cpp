#include "header_band.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

HeaderBand::HeaderBand(const QString &title, const QString &subtitle, const QString &iconResource,
                       QWidget *parent)
    : QWidget(parent), title_(new QLabel(title, this)), subtitle_(new QLabel(subtitle, this)), iconResource_(iconResource)
{
    // White with black text on a light theme, like a text field: the theme's own colours for
    // those, so the band stays readable on a dark theme.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    title_->setForegroundRole(QPalette::Text);
    subtitle_->setForegroundRole(QPalette::Text);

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
