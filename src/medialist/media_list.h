#pragma once
#include "cell_text.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// The one list of the program: its type, its columns (named by their captions) and its items,
// each one text per column. Positions in the public operations count from 1, as the user sees
// them. The totals shown in the information panel and the status light's text live here too,
// so windows only display them.
class MediaList : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MediaList(QObject *parent = nullptr);

    // List type: "WMA", "WMV", or "?" before the first list.
    QString listType() const { return listType_; }
    void setListType(const QString &type);

    const QStringList &columns() const { return columns_; }
    void clearColumns();
    void appendColumns(const QStringList &captions);
    // 0-based column of a caption, -1 when the list has no such column.
    int columnIndex(const QString &caption) const { return columns_.indexOf(caption); }

    int count() const { return static_cast<int>(items_.size()); }
    // Cells of the item at pos (1..count), one per column.
    const QStringList &item(int pos) const { return items_.at(static_cast<size_t>(pos - 1)); }
    QString cell(int pos, int column) const;
    QString cell(int pos, const QString &caption) const { return cell(pos, columnIndex(caption)); }
    void setCell(int pos, int column, const QString &text);
    void setCell(int pos, const QString &caption, const QString &text)
    {
        setCell(pos, columnIndex(caption), text);
    }
    QString filepath(int pos) const { return cell(pos, kFilepathColumn); }

    // Appends an item (cells beyond the columns are dropped, missing ones are empty) and
    // returns its position.
    int appendItem(const QStringList &cells = {});
    // Inserts at pos (1..count+1).
    void insertItem(int pos, const QStringList &cells);
    void removeItem(int pos);
    void clearItems();
    // Moves the item at from so that it stands at to afterwards (both 1..count).
    void moveItem(int from, int to);
    // Replaces every item at once (opening a list file).
    void setItems(std::vector<QStringList> items);
    // Reorders all items by the given permutation of old positions (0-based rows).
    void reorder(const std::vector<int> &oldRowsInNewOrder);

    // The current list file, "" for an untitled list.
    QString listPath() const { return listPath_; }
    void setListPath(const QString &path);

    // The information panel's three values and the status text ("Green", "Red", "" before
    // the first list).
    QString countText() const { return countText_; }
    QString durationText() const { return durationText_; }
    QString sizeText() const { return sizeText_; }
    void setTotals(const QString &countText, const QString &durationText, const QString &sizeText);
    QString status() const { return status_; }
    void setStatus(const QString &status);

    // Running sums kept up to date on every change, so a refresh costs nothing per item.
    qint64 totalSeconds() const { return totalSeconds_; }
    qint64 totalKilobytes() const { return totalKilobytes_; }
    // Items whose fifth cell holds the list type's codec name ("WMA", or "WMV" otherwise).
    int itemsWithTypeCodec() const { return itemsWithTypeCodec_; }
    QString joinedCodecText() const;

    static constexpr int kFilepathColumn = 3;
    static constexpr int kCodecColumn = 4;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void listTypeChanged(const QString &type);
    void columnsChanged();
    void listPathChanged(const QString &path);
    void totalsChanged();
    void statusChanged(const QString &status);

private:
    struct Contribution
    {
        qint64 seconds = 0;
        qint64 kilobytes = 0;
        bool typeCodec = false;
    };
    Contribution contributionOf(const QStringList &cells, const NumberSeparators &separators) const;
    void addContribution(const QStringList &cells, int sign);
    void addContribution(const QStringList &cells, int sign, const NumberSeparators &separators);
    void recomputeSums();
    QStringList fitted(const QStringList &cells) const;

    QString listType_ = QStringLiteral("?");
    QStringList columns_;
    std::vector<QStringList> items_;
    QString listPath_;
    QString countText_ = QStringLiteral("0");
    QString durationText_ = QStringLiteral("00:00:00");
    QString sizeText_ = QStringLiteral("0 KB");
    QString status_;
    qint64 totalSeconds_ = 0;
    qint64 totalKilobytes_ = 0;
    int itemsWithTypeCodec_ = 0;
    int durationColumn_ = -1;
    int sizeColumn_ = -1;
};
