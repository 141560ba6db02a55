/*
 * Holds the list as a Qt table model. Each row is a shared Entry that pairs an item's values with
 * the texts of its cells, one for each column. A snapshot shares these entries, so an entry is
 * replaced, or copied by changeable, before it is altered. Running sums of length, size and items
 * without a usable stream follow the items: single changes add or subtract through
 * addContribution, bulk changes call recomputeSums. The shown totals and the status do not follow
 * by themselves; a caller sets them afterwards. Positions count from 1, model rows from 0.
 */
#include "media_list.h"

#include "cell_text.h"
#include "list_layout.h"
#include "media_property_reader.h"

#include <algorithm>

MediaList::MediaList(QObject *parent) : QAbstractTableModel(parent) {}

void MediaList::setListType(ListType type)
{
    // A leftover unknown type text counts as a change even when the type stays the same, because
    // listTypeText then gives another answer.
    const bool changed = type != listType_ || !otherTypeText_.isEmpty();
    otherTypeText_.clear();
    if (!changed)
        return;
    listType_ = type;
    // Which items lack a usable stream depends on the list's type, so the count made for the old
    // type no longer holds.
    recomputeSums();
    emit listTypeChanged(type);
}

QString MediaList::listTypeText() const
{
    return otherTypeText_.isEmpty() ? ListTypeName(listType_) : otherTypeText_;
}

void MediaList::setListTypeText(const QString &text)
{
    if (const std::optional<ListType> known = ListTypeFromName(text)) {
        setListType(*known);
        return;
    }
    // setListType clears otherTypeText_, so the text can only be stored after it. The signal is
    // sent once more below because one sent by setListType went out before the text was in place.
    setListType(ListType::None);
    otherTypeText_ = text;
    emit listTypeChanged(ListType::None);
}

void MediaList::clearColumns()
{
    beginResetModel();
    columns_.clear();
    columnKinds_.clear();
    // Only the cell texts go; the items keep the values read from them. Going through changeable
    // leaves the cells of snapshots as they were.
    for (size_t row = 0; row < items_.size(); ++row)
        changeable(row).cells.clear();
    endResetModel();
    emit columnsChanged();
}

void MediaList::appendColumns(const QStringList &captions)
{
    if (captions.isEmpty())
        return;
    beginResetModel();
    columns_ += captions;
    // columnKinds_ runs parallel to columns_. A caption that names no known column gets an empty
    // kind, and its cells are then plain text.
    for (const QString &caption : captions)
        columnKinds_.push_back(ColumnForCaption(caption));
    // The new columns start with empty cells, even where the item already has a value for them.
    for (size_t row = 0; row < items_.size(); ++row)
        changeable(row).cells = fitted(items_[row]->cells);
    endResetModel();
    emit columnsChanged();
}

// Gives the first match if a caption occurs twice, and -1 if the column is absent.
int MediaList::columnIndex(Column column) const
{
    for (size_t i = 0; i < columnKinds_.size(); ++i) {
        if (columnKinds_[i] == column)
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<Column> MediaList::columnAt(int column) const
{
    if (column < 0 || static_cast<size_t>(column) >= columnKinds_.size())
        return std::nullopt;
    return columnKinds_[static_cast<size_t>(column)];
}

// A file time of 12:00:05.900 on the local clock comes back as 12:00:05 marked UTC; the hour is
// not converted.
QDateTime MediaList::modified(int pos) const
{
    if (pos < 1 || pos > count())
        return {};
    if (record(pos).modified.isValid()) {
        // The wall-clock time the cell shows, to the second, kept in UTC as a read cell is, so
        // that items read from files and from a list file compare alike.
        const QDateTime local = record(pos).modified.toLocalTime();
        const QTime time = local.time();
        return QDateTime(local.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
    }
    // No file time is known, so the cell's text is read. The result is not stored, and each call
    // reads the text again.
    const QString text = cell(pos, Column::DateModified);
    return text.isEmpty() ? QDateTime() : ReadDateModifiedCell(text);
}

QString MediaList::cell(int pos, int column) const
{
    // Callers need no check of their own: a position of 0 or the -1 of columnIndex gives an empty
    // text.
    if (pos < 1 || pos > count() || column < 0 || column >= columns_.size())
        return {};
    return items_[static_cast<size_t>(pos - 1)]->cells.at(column);
}

void MediaList::setCell(int pos, int column, const QString &text)
{
    if (pos < 1 || pos > count() || column < 0 || column >= columns_.size())
        return;
    // An unchanged text costs no entry copy, no reading and no signal.
    if (items_[static_cast<size_t>(pos - 1)]->cells.at(column) == text)
        return;
    Entry &entry = changeable(static_cast<size_t>(pos - 1));
    // The old values leave the sums before the cell is read and the new ones enter after. Changing
    // "215 seconds" to "200 seconds" takes off 215000 ms and adds 200000.
    addContribution(entry.item, -1);
    entry.cells[column] = text;
    if (const std::optional<Column> kind = columnKinds_[static_cast<size_t>(column)])
        ReadCellText(entry.item, *kind, text, NumberSeparators::current());
    addContribution(entry.item, +1);
    const QModelIndex changed = index(pos - 1, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void MediaList::setRecord(int pos, MediaItem item)
{
    if (pos < 1 || pos > count())
        return;
    // A reference to the list's own pointer: assigning to it swaps in a new entry, while a
    // snapshot goes on holding the old one.
    std::shared_ptr<const Entry> &entry = items_[static_cast<size_t>(pos - 1)];
    addContribution(entry->item, -1);
    entry = entryOf(std::move(item));
    addContribution(entry->item, +1);
    // The whole row is announced, as any cell may differ; max keeps the last column from becoming
    // -1 when there are no columns.
    emit dataChanged(index(pos - 1, 0), index(pos - 1, std::max(0, columnCount() - 1)), {Qt::DisplayRole});
}

// After the insertion the count is also the new item's position.
int MediaList::appendItem(MediaItem item)
{
    insertItem(count() + 1, std::move(item));
    return count();
}

int MediaList::appendItem(const QStringList &cells)
{
    insertItem(count() + 1, cells);
    return count();
}

void MediaList::insertItem(int pos, MediaItem item)
{
    // A position outside the list is moved to its nearest end: in a list of five, 0 becomes 1 and
    // 99 becomes 6.
    pos = std::clamp(pos, 1, count() + 1);
    beginInsertRows({}, pos - 1, pos - 1);
    items_.insert(items_.begin() + (pos - 1), entryOf(std::move(item)));
    // Added before endInsertRows, so whoever reacts to the new row finds sums that include it.
    addContribution(items_[static_cast<size_t>(pos - 1)]->item, +1);
    endInsertRows();
}

void MediaList::insertItem(int pos, const QStringList &cells)
{
    pos = std::clamp(pos, 1, count() + 1);
    beginInsertRows({}, pos - 1, pos - 1);
    items_.insert(items_.begin() + (pos - 1), entryOf(fitted(cells), NumberSeparators::current()));
    addContribution(items_[static_cast<size_t>(pos - 1)]->item, +1);
    endInsertRows();
}

void MediaList::removeItem(int pos)
{
    if (pos < 1 || pos > count())
        return;
    beginRemoveRows({}, pos - 1, pos - 1);
    // Must come before the erase, while the item's values can still be reached.
    addContribution(items_[static_cast<size_t>(pos - 1)]->item, -1);
    items_.erase(items_.begin() + (pos - 1));
    endRemoveRows();
}

// One flag for each row: {1, 0, 1} keeps the first and third items. A vector of another length
// changes nothing. The single model reset spares the views a signal for each removed row.
void MediaList::keepItems(const std::vector<char> &keep)
{
    if (keep.size() != items_.size())
        return;
    beginResetModel();
    std::vector<std::shared_ptr<const Entry>> kept;
    kept.reserve(items_.size());
    // Moving leaves empty pointers in items_, which is replaced straight after, before the reset
    // ends.
    for (size_t i = 0; i < items_.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(items_[i]));
    items_ = std::move(kept);
    endResetModel();
    recomputeSums();
}

void MediaList::clearItems()
{
    if (items_.empty())
        return;
    beginResetModel();
    items_.clear();
    endResetModel();
    recomputeSums();
}

void MediaList::moveItem(int from, int to)
{
    if (from < 1 || from > count() || to < 1 || to > count() || from == to)
        return;
    // Qt's destination row is the row the item lands before, counted before the move.
    const int destination = to > from ? to : to - 1;
    beginMoveRows({}, from - 1, from - 1, {}, destination);
    std::shared_ptr<const Entry> moved = std::move(items_[static_cast<size_t>(from - 1)]);
    items_.erase(items_.begin() + (from - 1));
    // This index counts after the erase, so to - 1 is right for moves in both directions. The sums
    // stay as they are, since no item comes or goes.
    items_.insert(items_.begin() + (to - 1), std::move(moved));
    endMoveRows();
}

void MediaList::setItems(std::vector<MediaItem> items)
{
    beginResetModel();
    items_.clear();
    items_.reserve(items.size());
    for (MediaItem &item : items)
        items_.push_back(entryOf(std::move(item)));
    endResetModel();
    recomputeSums();
}

void MediaList::setItems(std::vector<QStringList> items)
{
    beginResetModel();
    items_.clear();
    items_.reserve(items.size());
    // Read once for the whole load, not again for each item.
    const NumberSeparators separators = NumberSeparators::current();
    for (QStringList &cells : items) {
        // Rows that already fit the columns are moved in without a copy.
        if (cells.size() != columns_.size())
            cells = fitted(cells);
        items_.push_back(entryOf(std::move(cells), separators));
    }
    endResetModel();
    recomputeSums();
}

// Element i names the old row that goes to new row i, and each old row must occur exactly once;
// only the length is checked here. For {2, 0, 1} the last of three rows comes first, and newRowOf
// becomes {1, 2, 0}.
void MediaList::reorder(const std::vector<int> &oldRowsInNewOrder)
{
    if (oldRowsInNewOrder.size() != items_.size())
        return;
    emit layoutAboutToBeChanged();
    // Taken after layoutAboutToBeChanged, because views may create persistent indexes in answer to
    // that signal.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRowOf(items_.size());
    std::vector<std::shared_ptr<const Entry>> reordered;
    reordered.reserve(items_.size());
    for (size_t newRow = 0; newRow < oldRowsInNewOrder.size(); ++newRow) {
        const int oldRow = oldRowsInNewOrder[newRow];
        newRowOf[static_cast<size_t>(oldRow)] = static_cast<int>(newRow);
        reordered.push_back(std::move(items_[static_cast<size_t>(oldRow)]));
    }
    items_ = std::move(reordered);
    QModelIndexList after;
    after.reserve(before.size());
    // Moves the persistent indexes along with their items, so selection and current row stay on
    // the same items.
    for (const QModelIndex &old : before)
        after << index(newRowOf[static_cast<size_t>(old.row())], old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void MediaList::setListPath(const QString &path)
{
    listPath_ = path;
    emit listPathChanged(path);
}

// Stores texts ready for display; they are not checked against the running sums.
void MediaList::setTotals(const QString &countText, const QString &durationText, const QString &sizeText)
{
    countText_ = countText;
    durationText_ = durationText;
    sizeText_ = sizeText;
    emit totalsChanged();
}

void MediaList::setStatus(ListStatus status)
{
    status_ = status;
    emit statusChanged(status);
}

bool MediaList::hasStream(const MediaItem &item) const
{
    switch (listType_) {
    case ListType::Audio:
        return item.hasAudioStream();
    case ListType::Video:
        return item.hasVideoStream();
    case ListType::None:
        // Without a list type no item counts as having a stream, so such a list can not turn
        // green.
        break;
    }
    return false;
}

bool MediaList::hasListTypeStream(int pos) const
{
    return pos >= 1 && pos <= count() && hasStream(record(pos));
}

// Copies pointers, not items, so it stays cheap for long lists. Columns, list type, path, totals
// and status are not part of it.
MediaList::Snapshot MediaList::snapshot() const
{
    return Snapshot{items_};
}

void MediaList::restore(const Snapshot &snapshot)
{
    beginResetModel();
    // The cells come back as they were and are not fitted again, so the columns must be the same
    // as when the snapshot was taken. The snapshot itself stays usable.
    items_ = snapshot.items;
    endResetModel();
    recomputeSums();
}

MediaList::Entry &MediaList::changeable(size_t row)
{
    std::shared_ptr<const Entry> &entry = items_[row];
    // A count above one means that a snapshot, or another holder, shares the entry; the copy takes
    // its place in this list only.
    if (entry.use_count() > 1)
        entry = std::make_shared<const Entry>(*entry);
    // Owned by this list alone now: changing it changes no snapshot.
    return const_cast<Entry &>(*entry);
}

std::shared_ptr<const MediaList::Entry> MediaList::entryOf(QStringList cells, const NumberSeparators &separators) const
{
    auto entry = std::make_shared<Entry>();
    // Reads no further than the shorter of the two, so a short row or an extra cell does no harm.
    const size_t known = std::min(columnKinds_.size(), static_cast<size_t>(cells.size()));
    for (size_t i = 0; i < known; ++i) {
        if (const std::optional<Column> kind = columnKinds_[i])
            ReadCellText(entry->item, *kind, cells.at(static_cast<qsizetype>(i)), separators);
    }
    // The texts are stored just as they came, and only after the values have been read from them.
    entry->cells = std::move(cells);
    return entry;
}

std::shared_ptr<const MediaList::Entry> MediaList::entryOf(MediaItem item) const
{
    auto entry = std::make_shared<Entry>();
    entry->cells.reserve(columns_.size());
    // A column of unknown kind still gets an empty cell, which keeps the cells in line with the
    // columns. This must happen before the item is moved away below.
    for (const std::optional<Column> &kind : columnKinds_)
        entry->cells << (kind ? CellText(item, *kind) : QString());
    entry->item = std::move(item);
    return entry;
}

// With sign -1 this exactly undoes an earlier +1, provided neither the item nor the list's type
// has changed in between. Missing and negative values count as 0. Taking out an item without a
// stream lowers that count by one.
void MediaList::addContribution(const MediaItem &item, int sign)
{
    totalMilliseconds_ += sign * std::max<qint64>(0, item.milliseconds.value_or(0));
    totalBytes_ += sign * std::max<qint64>(0, item.bytes.value_or(0));
    itemsWithoutStream_ += hasStream(item) ? 0 : sign;
}

void MediaList::recomputeSums()
{
    totalMilliseconds_ = totalBytes_ = 0;
    itemsWithoutStream_ = 0;
    for (const std::shared_ptr<const Entry> &entry : items_)
        addContribution(entry->item, +1);
}

// Gives every row exactly one cell per column, which cell relies on when it checks only the column
// number. With three columns, one cell gets two empty ones after it, and of five cells the first
// three stay.
QStringList MediaList::fitted(const QStringList &cells) const
{
    QStringList result = cells.mid(0, static_cast<int>(columns_.size()));
    while (result.size() < columns_.size())
        result << QString();
    return result;
}

int MediaList::rowCount(const QModelIndex &parent) const
{
    // A flat table: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : count();
}

int MediaList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MediaList::data(const QModelIndex &index, int role) const
{
    // The tooltip gets the same shortened text as the cell; other roles use the view's defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // A cell may hold megabytes (a list file can bring anything); laying out and drawing that
    // freezes the window, so only its start is shown. The item keeps the whole text.
    constexpr qsizetype kShownCharacters = 1000;
    const QString text = cell(index.row() + 1, index.column());
    if (text.size() <= kShownCharacters)
        return text;
    // A longer text is shown as 1000 characters and an ellipsis, 1001 in all.
    return QStringView(text).left(kShownCharacters).toString() + QChar(0x2026);
}

QVariant MediaList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // columns_ keeps the captions as they were given, and only the shown form is changed here. Row
    // headers and other roles are left to Qt.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return ShownColumnCaption(columns_.at(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}
