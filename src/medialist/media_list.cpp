#include "media_list.h"

#include "cell_text.h"

#include <algorithm>

MediaList::MediaList(QObject *parent) : QAbstractTableModel(parent) {}

void MediaList::setListType(const QString &type)
{
    if (type == listType_)
        return;
    listType_ = type;
    recomputeSums();
    emit listTypeChanged(type);
}

void MediaList::clearColumns()
{
    beginResetModel();
    columns_.clear();
    for (QStringList &cells : items_)
        cells.clear();
    durationColumn_ = sizeColumn_ = -1;
    endResetModel();
    recomputeSums();
    emit columnsChanged();
}

void MediaList::appendColumns(const QStringList &captions)
{
    if (captions.isEmpty())
        return;
    beginResetModel();
    columns_ += captions;
    for (QStringList &cells : items_)
        cells = fitted(cells);
    durationColumn_ = columns_.indexOf(QStringLiteral("Duration"));
    sizeColumn_ = columns_.indexOf(QStringLiteral("Filesize"));
    endResetModel();
    recomputeSums();
    emit columnsChanged();
}

QString MediaList::cell(int pos, int column) const
{
    if (pos < 1 || pos > count() || column < 0 || column >= columns_.size())
        return {};
    return items_[static_cast<size_t>(pos - 1)].at(column);
}

void MediaList::setCell(int pos, int column, const QString &text)
{
    if (pos < 1 || pos > count() || column < 0 || column >= columns_.size())
        return;
    QStringList &cells = items_[static_cast<size_t>(pos - 1)];
    if (cells.at(column) == text)
        return;
    const NumberSeparators separators = NumberSeparators::current();
    addContribution(cells, -1, separators);
    cells[column] = text;
    addContribution(cells, +1, separators);
    const QModelIndex changed = index(pos - 1, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int MediaList::appendItem(const QStringList &cells)
{
    insertItem(count() + 1, cells);
    return count();
}

void MediaList::insertItem(int pos, const QStringList &cells)
{
    pos = std::clamp(pos, 1, count() + 1);
    beginInsertRows({}, pos - 1, pos - 1);
    items_.insert(items_.begin() + (pos - 1), fitted(cells));
    addContribution(items_[static_cast<size_t>(pos - 1)], +1);
    endInsertRows();
}

void MediaList::removeItem(int pos)
{
    if (pos < 1 || pos > count())
        return;
    beginRemoveRows({}, pos - 1, pos - 1);
    addContribution(items_[static_cast<size_t>(pos - 1)], -1);
    items_.erase(items_.begin() + (pos - 1));
    endRemoveRows();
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
    QStringList moved = std::move(items_[static_cast<size_t>(from - 1)]);
    items_.erase(items_.begin() + (from - 1));
    items_.insert(items_.begin() + (to - 1), std::move(moved));
    endMoveRows();
}

void MediaList::setItems(std::vector<QStringList> items)
{
    beginResetModel();
    items_ = std::move(items);
    for (QStringList &cells : items_) {
        if (cells.size() != columns_.size())
            cells = fitted(cells);
    }
    endResetModel();
    recomputeSums();
}

void MediaList::reorder(const std::vector<int> &oldRowsInNewOrder)
{
    if (oldRowsInNewOrder.size() != items_.size())
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRowOf(items_.size());
    std::vector<QStringList> reordered;
    reordered.reserve(items_.size());
    for (size_t newRow = 0; newRow < oldRowsInNewOrder.size(); ++newRow) {
        const int oldRow = oldRowsInNewOrder[newRow];
        newRowOf[static_cast<size_t>(oldRow)] = static_cast<int>(newRow);
        reordered.push_back(std::move(items_[static_cast<size_t>(oldRow)]));
    }
    items_ = std::move(reordered);
    QModelIndexList after;
    after.reserve(before.size());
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

void MediaList::setTotals(const QString &countText, const QString &durationText, const QString &sizeText)
{
    countText_ = countText;
    durationText_ = durationText;
    sizeText_ = sizeText;
    emit totalsChanged();
}

void MediaList::setStatus(const QString &status)
{
    status_ = status;
    emit statusChanged(status);
}

QString MediaList::joinedCodecText() const
{
    QString joined;
    for (const QStringList &cells : items_) {
        if (kCodecColumn < cells.size())
            joined += cells.at(kCodecColumn);
    }
    return joined;
}

MediaList::Contribution MediaList::contributionOf(const QStringList &cells, const NumberSeparators &separators) const
{
    Contribution c;
    if (durationColumn_ >= 0 && durationColumn_ < cells.size())
        c.seconds = ParseDurationCell(cells.at(durationColumn_), separators);
    if (sizeColumn_ >= 0 && sizeColumn_ < cells.size())
        c.kilobytes = ParseKilobytesCell(cells.at(sizeColumn_), separators);
    if (kCodecColumn < cells.size()) {
        const QString name = listType_ == QLatin1String("WMA") ? QStringLiteral("WMA") : QStringLiteral("WMV");
        c.typeCodec = cells.at(kCodecColumn).contains(name);
    }
    return c;
}

void MediaList::addContribution(const QStringList &cells, int sign)
{
    addContribution(cells, sign, NumberSeparators::current());
}

void MediaList::addContribution(const QStringList &cells, int sign, const NumberSeparators &separators)
{
    const Contribution c = contributionOf(cells, separators);
    totalSeconds_ += sign * c.seconds;
    totalKilobytes_ += sign * c.kilobytes;
    itemsWithTypeCodec_ += c.typeCodec ? sign : 0;
}

void MediaList::recomputeSums()
{
    totalSeconds_ = totalKilobytes_ = 0;
    itemsWithTypeCodec_ = 0;
    const NumberSeparators separators = NumberSeparators::current();
    for (const QStringList &cells : items_)
        addContribution(cells, +1, separators);
}

QStringList MediaList::fitted(const QStringList &cells) const
{
    QStringList result = cells.mid(0, static_cast<int>(columns_.size()));
    while (result.size() < columns_.size())
        result << QString();
    return result;
}

int MediaList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int MediaList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MediaList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // A cell may hold megabytes (a list file can bring anything); laying out and drawing that
    // freezes the window, so only its start is shown. The item keeps the whole text.
    constexpr qsizetype kShownCharacters = 1000;
    const QString text = cell(index.row() + 1, index.column());
    if (text.size() <= kShownCharacters)
        return text;
    return QStringView(text).left(kShownCharacters).toString() + QChar(0x2026);
}

QVariant MediaList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
