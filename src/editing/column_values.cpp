/*
 * Collects distinct texts in one pass: a set spots repeats, a list keeps the order.
 */
#include "column_values.h"

#include "media_list.h"

#include <QSet>

QStringList CollectColumnValues(const MediaList &list, int column)
{
    QStringList values;
    if (column < 0 || column >= list.columns().size())
        return values;
    QSet<QString> seen;
    for (int pos = 1; pos <= list.count(); ++pos) {
        const QString text = list.cell(pos, column);
        // The set grows only for a new text: cells A, B, A give A, B.
        const qsizetype before = seen.size();
        seen.insert(text);
        if (seen.size() != before)
            values.append(text);
    }
    return values;
}
