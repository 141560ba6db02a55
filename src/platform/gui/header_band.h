#pragma once
#include <QWidget>

class QLabel;

// The white band at the top of the program's dialogs: an icon, a bold title and a line beneath.
class HeaderBand : public QWidget
{
    Q_OBJECT
public:
    HeaderBand(const QString &title, const QString &subtitle, const QString &iconResource,
               QWidget *parent = nullptr);
    QLabel *titleLabel() const { return title_; }
    QLabel *subtitleLabel() const { return subtitle_; }
    QString iconResource() const { return iconResource_; }

private:
    QLabel *title_;
    QLabel *subtitle_;
    QString iconResource_;
};
