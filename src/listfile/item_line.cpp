#include "item_line.h"

#include <QHash>
#include <vector>

namespace {

constexpr QChar kSeparator = u'|';

QStringList SplitEverywhere(QStringView line)
{
    QStringList fields;
    fields.reserve(line.count(kSeparator) + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype bar = line.indexOf(kSeparator, start);
        if (bar < 0) {
            fields.append(line.sliced(start).toString());
            return fields;
        }
        fields.append(line.sliced(start, bar - start).toString());
        start = bar + 1;
    }
}

// For every field i >= 1, how many fields from i on equal fields 1, 2, ... in turn (the
// Z-function over the fields, each field compared as a whole through a number standing for its
// text).
std::vector<qsizetype> RunsLikeNameTail(const QStringList &fields)
{
    const qsizetype n = fields.size();
    QHash<QStringView, int> numbers;
    std::vector<int> symbol(static_cast<size_t>(n), 0);
    for (qsizetype i = 1; i < n; ++i) {
        auto found = numbers.constFind(fields.at(i));
        if (found == numbers.constEnd())
            found = numbers.insert(fields.at(i), int(numbers.size()));
        symbol[static_cast<size_t>(i)] = *found;
    }
    // z over the sequence symbol[1..n-1]; runs[i] = z at position i - 1.
    const qsizetype length = n - 1;
    std::vector<qsizetype> z(static_cast<size_t>(std::max<qsizetype>(length, 0)), 0);
    if (length > 0)
        z[0] = length;
    qsizetype left = 0;
    qsizetype right = 0;
    const auto at = [&](qsizetype t) { return symbol[static_cast<size_t>(t + 1)]; };
    for (qsizetype t = 1; t < length; ++t) {
        qsizetype run = 0;
        if (t < right)
            run = std::min(right - t, z[static_cast<size_t>(t - left)]);
        while (t + run < length && at(run) == at(t + run))
            ++run;
        z[static_cast<size_t>(t)] = run;
        if (t + run > right) {
            left = t;
            right = t + run;
        }
    }
    std::vector<qsizetype> runs(static_cast<size_t>(n) + 1, 0);
    for (qsizetype i = 1; i < n; ++i)
        runs[static_cast<size_t>(i)] = z[static_cast<size_t>(i - 1)];
    return runs;
}

} // namespace

qsizetype ItemCellCount(const QString &listType)
{
    return ItemCellCount(ListTypeFromName(listType).value_or(ListType::None));
}

qsizetype ItemCellCount(ListType listType)
{
    switch (listType) {
    case ListType::Audio:
        return 13;
    case ListType::Video:
        return 7;
    case ListType::None:
        break;
    }
    return 4;
}

std::optional<ItemPathFields> FindItemPathFields(const QStringList &fields)
{
    const qsizetype n = fields.size();
    if (n <= kItemPathField)
        return std::nullopt;
    // With k name fields the path runs from field k + 2 to some field e, and it ends in the
    // name when field j = e - k + 1 ends in "/" and the name's first field, and the k - 1
    // fields after j equal the name's other fields. Whether a field j qualifies only gets
    // harder as k grows (j >= k + 2, a longer run), so the smallest j never moves back.
    const QString tail = QLatin1Char('/') + fields.constFirst();
    const std::vector<qsizetype> runs = RunsLikeNameTail(fields);
    qsizetype j = 0;
    for (qsizetype k = 1; k + 2 < n; ++k) {
        if (!fields.at(k).endsWith(QLatin1String(" KB")) || !fields.at(k + 2).startsWith(u'/'))
            continue;
        j = std::max(j, k + 2);
        while (j < n && !(fields.at(j).endsWith(tail) && (k == 1 || runs[static_cast<size_t>(j + 1)] >= k - 1)))
            ++j;
        if (j >= n)
            return std::nullopt;
        return ItemPathFields{k, j + k - 1};
    }
    return std::nullopt;
}

QStringList JoinItemPathFields(const QStringList &fields, const ItemPathFields &found)
{
    const qsizetype k = found.nameFields;
    QStringList cells;
    cells.reserve(fields.size() - (k - 1) - (found.pathLast - k - 2));
    cells << fields.mid(0, k).join(kSeparator) << fields.at(k) << fields.at(k + 1)
          << fields.mid(k + 2, found.pathLast - k - 1).join(kSeparator);
    cells << fields.mid(found.pathLast + 1);
    return cells;
}

QStringList SplitItemLine(QStringView line, qsizetype cellCount)
{
    QStringList fields = SplitEverywhere(line);
    if (fields.size() <= cellCount)
        return fields;
    if (const std::optional<ItemPathFields> found = FindItemPathFields(fields)) {
        if (fields.size() - found->pathLast - 1 == cellCount - kItemPathField - 1)
            return JoinItemPathFields(fields, *found);
    }
    return fields;
}

bool ItemLineReadsBack(const QStringList &cells)
{
    return SplitItemLine(cells.join(kSeparator), cells.size()) == cells;
}
