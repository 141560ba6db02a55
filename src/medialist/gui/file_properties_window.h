#pragma once
#include <QDialog>

class QPlainTextEdit;

// The program's own properties window for a media file, shown when no desktop file manager
// answers: where the file is, its size and dates, and MediaInfo's full report. Read-only.
class FilePropertiesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FilePropertiesWindow(const QString &path, QWidget *parent = nullptr);

    QString reportText() const;

private:
    QPlainTextEdit *report_;
};
