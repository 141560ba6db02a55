#pragma once
#include "column.h"

#include <QStringList>
#include <optional>
#include <vector>

struct NumberSeparators;

// What an item's cells say, as numbers and times: totals, the status light and sorting work on
// these, never on the texts. Read from the cells in one place whether the reader wrote them
// from the file or a list file brought them, so both agree to the unit the user sees. A value
// is empty when its cell reads as none ("Unknown", an empty cell, a damaged list file's text).
// Codec and tag columns are texts; their cells are their values. The modification time is
// read from its cell only when asked (MediaList::modified): reading a date in the user's locale
// costs more than all the rest of an item, and only sorting needs it.
struct ItemValues
{
    std::optional<qint64> kilobytes;
    std::optional<qint64> seconds;
    std::optional<qint64> kilobitsPerSecond;
    std::optional<qint64> samplesPerSecond;
    // 1 for "(Mono)", 2 for "(Stereo)", 0 when the cell names neither.
    int channels = 0;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> year;

    // A stream the join can decode, as far as the cells tell: an audio stream with a sampling
    // rate and channels, or a picture with real dimensions.
    bool hasAudioStream() const { return samplesPerSecond.value_or(0) > 0 && channels > 0; }
    bool hasVideoStream() const { return width.value_or(0) > 0 && height.value_or(0) > 0; }
};

// Reads one cell of the given column into values (other fields are left as they are).
void ReadCellValue(Column column, const QString &text, const NumberSeparators &separators, ItemValues &values);
// Reads every cell; columns[i] names the kind of cells[i] (nothing for a caption the program
// does not know).
ItemValues ReadItemValues(const std::vector<std::optional<Column>> &columns, const QStringList &cells,
                          const NumberSeparators &separators);
