#include "sort_list.h"

#include "media_list.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// A sortable key for a value column: whether the cell says a value, then the value itself.
using ValueKey = std::tuple<bool, qint64, qint64>;

std::optional<ValueKey> ValueKeyOf(Column column, const MediaList &list, int pos)
{
    const MediaItem &item = list.record(pos);
    auto key = [](const std::optional<qint64> &value, qint64 second = 0) {
        return ValueKey{value.has_value(), value.value_or(0), second};
    };
    switch (column) {
    case Column::Filesize:
        return key(item.bytes);
    case Column::Duration:
        return key(item.milliseconds);
    case Column::Bitrate:
        return key(item.bitsPerSecond);
    case Column::Year:
        return key(item.yearNumber());
    case Column::Hertz:
        return key(item.samplingRate, item.channels);
    case Column::VideoSize:
        // By area, then width: 640x480 before 800x600, and 480x640 before 640x480.
        if (!item.width || !item.height)
            return ValueKey{false, 0, 0};
        return ValueKey{true, *item.width * *item.height, *item.width};
    case Column::DateModified: {
        const QDateTime modified = list.modified(pos);
        if (!modified.isValid())
            return ValueKey{false, 0, 0};
        return ValueKey{true, modified.toMSecsSinceEpoch(), 0};
    }
    default:
        return std::nullopt;
    }
}

template <typename Key, typename Compare>
std::vector<int> StableOrder(const std::vector<Key> &keys, bool descending, Compare compare)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto &left = keys[static_cast<size_t>(a)];
        const auto &right = keys[static_cast<size_t>(b)];
        return descending ? compare(right, left) : compare(left, right);
    });
    return order;
}

} // namespace

void SortListByColumn(MediaList &list, int column, bool descending)
{
    const int count = list.count();
    if (column < 0 || column >= list.columns().size() || count < 2)
        return;
    const std::optional<Column> kind = list.columnAt(column);
    if (kind && ValueKeyOf(*kind, list, 1)) {
        std::vector<ValueKey> keys;
        keys.reserve(static_cast<size_t>(count));
        for (int pos = 1; pos <= count; ++pos)
            keys.push_back(*ValueKeyOf(*kind, list, pos));
        list.reorder(StableOrder(keys, descending, std::less<ValueKey>()));
        return;
    }
    // Without a chosen language the plain C order would put "Zed" before "alpha"; English
    // alphabetical order is the closest to what the user expects then.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // One key per item instead of a collation per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int pos = 1; pos <= count; ++pos)
        keys.push_back(collator.sortKey(list.cell(pos, column)));
    list.reorder(StableOrder(keys, descending,
                             [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; }));
}
