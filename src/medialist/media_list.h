#pragma once
#include "cell_text.h"
#include "list_type.h"
#include "column.h"
#include "media_item.h"
#include "list_status.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The one list of the program: its type, its columns and its items. Each item is a MediaItem
// (the file and its values), shown as one text per column: made from the values, or, for an
// item whose texts came from a list file or a paste, those texts as they came. Positions in the
// public operations count from 1, as the user sees them. The totals shown in the information
// panel and the status light live here too, so windows only display them.
class MediaList : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MediaList(QObject *parent = nullptr);

    // The list type; None before the first list, and for a list file's type that the program
    // does not know.
    ListType listType() const { return listType_; }
    void setListType(ListType type);
    // The list type as shown and stored: "WMA", "WMV", "?" before the first list, or a list
    // file's unknown type as it read.
    QString listTypeText() const;
    // A list file's type text: a known name sets its type, any other text is kept as it reads.
    void setListTypeText(const QString &text);

    const QStringList &columns() const { return columns_; }
    void clearColumns();
    void appendColumns(const QStringList &captions);
    // 0-based position of a column, -1 when the list has no such column.
    int columnIndex(Column column) const;
    // The kind of the column at a 0-based position; nothing for a caption the program does not
    // know or a position outside the columns.
    std::optional<Column> columnAt(int column) const;

    int count() const { return static_cast<int>(items_.size()); }
    // Cells of the item at pos (1..count), one per column.
    const QStringList &item(int pos) const { return items_.at(static_cast<size_t>(pos - 1))->cells; }
    // The item at pos (1..count): its file and values.
    const MediaItem &record(int pos) const { return items_.at(static_cast<size_t>(pos - 1))->item; }
    // Replaces the item at pos with a new reading: its cells are made from its values.
    void setRecord(int pos, MediaItem item);
    // The file's time: as read, or the "Date Modified" cell read in the user's locale (invalid
    // when it reads as none).
    QDateTime modified(int pos) const;
    QString cell(int pos, int column) const;
    QString cell(int pos, Column column) const { return cell(pos, columnIndex(column)); }
    // Sets one cell's text, and reads it into the item's value for that column.
    void setCell(int pos, int column, const QString &text);
    void setCell(int pos, Column column, const QString &text) { setCell(pos, columnIndex(column), text); }
    QString filepath(int pos) const { return record(pos).path; }

    // Appends an item and returns its position. From cells: their texts (beyond the columns
    // dropped, missing ones empty) are the item's cells and are read into its values.
    int appendItem(MediaItem item);
    int appendItem(const QStringList &cells = {});
    // Inserts at pos (1..count+1).
    void insertItem(int pos, MediaItem item);
    void insertItem(int pos, const QStringList &cells);
    void removeItem(int pos);
    // Keeps the items whose entry in keep (one per item, in order) is true, in one pass.
    void keepItems(const std::vector<char> &keep);
    void clearItems();
    // Moves the item at from so that it stands at to afterwards (both 1..count).
    void moveItem(int from, int to);
    // Replaces every item at once: read items, or the cells of a list file.
    void setItems(std::vector<MediaItem> items);
    void setItems(std::vector<QStringList> items);
    // Reorders all items by the given permutation of old positions (0-based rows).
    void reorder(const std::vector<int> &oldRowsInNewOrder);

    // The current list file, "" for an untitled list.
    QString listPath() const { return listPath_; }
    void setListPath(const QString &path);

    // The information panel's three values and the status light.
    QString countText() const { return countText_; }
    QString durationText() const { return durationText_; }
    QString sizeText() const { return sizeText_; }
    void setTotals(const QString &countText, const QString &durationText, const QString &sizeText);
    ListStatus status() const { return status_; }
    void setStatus(ListStatus status);

    // Running sums of the exact values, kept up to date on every change, so a refresh costs
    // nothing per item.
    qint64 totalMilliseconds() const { return totalMilliseconds_; }
    qint64 totalBytes() const { return totalBytes_; }
    // The same in whole seconds (cut off) and kilobytes (rounded), as the totals show them.
    qint64 totalSeconds() const { return totalMilliseconds_ / 1000; }
    qint64 totalKilobytes() const { return (totalBytes_ + 512) / 1024; }
    // Items without a stream of the list type's kind (audio for a WMA list, a picture for a
    // WMV list) as far as their cells tell.
    int itemsWithoutStream() const { return itemsWithoutStream_; }
    // Whether the item at pos (1..count) has a stream of the list type's kind.
    bool hasListTypeStream(int pos) const;

    static constexpr int kFilepathColumn = 3;
    static constexpr int kCodecColumn = 4;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void listTypeChanged(ListType type);
    void columnsChanged();
    void listPathChanged(const QString &path);
    void totalsChanged();
    void statusChanged(ListStatus status);

public:
    struct Entry
    {
        MediaItem item;
        QStringList cells; // as shown: made from the item, or the texts it came with
    };
    // The items as they stand, for undoing a change. Entries are shared between the list and its
    // snapshots and copied only when one is changed, so a snapshot costs a pointer per item.
    struct Snapshot
    {
        std::vector<std::shared_ptr<const Entry>> items;
        // Whether both hold the same items in the same order (an item that changed is a new one).
        bool operator==(const Snapshot &other) const { return items == other.items; }
    };
    Snapshot snapshot() const;
    // Puts the items of a snapshot back, in its order (the totals are the caller's to refresh).
    void restore(const Snapshot &snapshot);

private:
    std::shared_ptr<const Entry> entryOf(QStringList cells, const NumberSeparators &separators) const;
    std::shared_ptr<const Entry> entryOf(MediaItem item) const;
    bool hasStream(const MediaItem &item) const;
    void addContribution(const MediaItem &item, int sign);
    void recomputeSums();
    QStringList fitted(const QStringList &cells) const;

    ListType listType_ = ListType::None;
    QString otherTypeText_; // an unknown type's text from a list file
    QStringList columns_;
    std::vector<std::optional<Column>> columnKinds_;
    std::vector<std::shared_ptr<const Entry>> items_;
    // The entry at a 0-based row, for changing: copied first when a snapshot shares it.
    Entry &changeable(size_t row);
    QString listPath_;
    QString countText_ = QStringLiteral("0");
    QString durationText_ = QStringLiteral("00:00:00");
    QString sizeText_ = QStringLiteral("0 KB");
    ListStatus status_ = ListStatus::None;
    qint64 totalMilliseconds_ = 0;
    qint64 totalBytes_ = 0;
    int itemsWithoutStream_ = 0;
};
