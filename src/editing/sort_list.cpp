#include "sort_list.h"

#include "media_list.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

void SortListByColumn(MediaList &list, int column, bool descending)
{
    const int count = list.count();
    if (column < 0 || column >= list.columns().size() || count < 2)
        return;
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
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return descending ? result > 0 : result < 0;
    });
    list.reorder(order);
}
