#pragma once
#include <QDialog>
#include <QList>
#include <QPair>

class QTreeWidget;
struct ListContext;

// "List Info": the list's name, status, type, totals and per-file averages, and their copy to
// the clipboard as "Item=Value" lines.
class ListInfo : public QDialog
{
    Q_OBJECT
public:
    explicit ListInfo(ListContext &context, QWidget *parent = nullptr);

    // The ten rows (item, value) in order; rows 3 and 8 are empty.
    QList<QPair<QString, QString>> rows() const { return rows_; }
    // The clipboard text: one "Item=Value" line per non-empty row, each ending in CR LF.
    QString summaryText() const;
    void copyToClipboard();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ListContext &context_;
    QList<QPair<QString, QString>> rows_;
    QTreeWidget *table_;
};

// The total seconds divided by count as "hh:mm:ss", to the nearest second (halves to even).
QString AverageDurationText(qint64 totalSeconds, int count);
// The total kilobytes divided by count as "#,### KB", to the nearest kilobyte (halves away
// from zero).
QString AverageSizeText(qint64 totalKilobytes, int count);
