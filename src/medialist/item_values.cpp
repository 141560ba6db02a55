/*
 * Turns the texts of an item's cells into numbers, column by column. ReadItemValues() pairs cells
 * with column kinds by position and passes each known pair to ReadCellValue(), which picks the
 * parser and the field. A text that does not parse leaves its field empty instead of raising an
 * error, so one damaged cell does not disturb the others.
 */
#include "item_values.h"

#include "cell_text.h"

namespace {

std::optional<qint64> CellInteger(const QString &text, const QString &suffix, const NumberSeparators &separators)
{
    qint64 value = 0;
    if (!ReadCellInteger(text, suffix, separators, &value))
        return std::nullopt;
    return value;
}

// The leading digits of a text ("2001" of "2001-05-17"); nothing when it starts otherwise.
std::optional<qint64> LeadingDigits(QStringView text)
{
    text = text.trimmed();
    qint64 value = 0;
    qsizetype digits = 0;
    // Stopping after 12 digits keeps the value below 10^12, far from overflowing qint64, however
    // long a run of digits the cell holds.
    while (digits < text.size() && digits < 12 && text.at(digits).isDigit()) {
        value = value * 10 + text.at(digits).digitValue();
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// "44100 (Stereo)": the rate before the bracket, the channels from the bracket's word.
void ReadHertz(const QString &text, const NumberSeparators &separators, ItemValues &values)
{
    QString rate = text;
    // Cleared first, so a cell naming neither word does not keep the channels of an earlier read.
    values.channels = 0;
    if (rate.endsWith(QLatin1String(" (Stereo)"))) {
        values.channels = 2;
        // 9 is the length of " (Stereo)" with its leading space, as 7 is of " (Mono)"; "44100
        // (Stereo)" leaves "44100" for the number reader.
        rate.chop(9);
    } else if (rate.endsWith(QLatin1String(" (Mono)"))) {
        values.channels = 1;
        rate.chop(7);
    }
    values.samplesPerSecond = CellInteger(rate, QString(), separators);
}

// "640x480"
void ReadVideoSize(const QString &text, ItemValues &values)
{
    // Both are emptied before parsing, so each early exit or failed number leaves no old dimension
    // behind.
    values.width.reset();
    values.height.reset();
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    // Covers a text without an x (-1) and one with nothing before it (0).
    if (x <= 0)
        return;
    bool wide = false;
    bool high = false;
    const qint64 width = QStringView(text).left(x).trimmed().toLongLong(&wide);
    const qint64 height = QStringView(text).mid(x + 1).trimmed().toLongLong(&high);
    // Width and height are set together or not at all. "640x480" splits at 3 into 640 and 480;
    // "640x" gives neither.
    if (wide && high) {
        values.width = width;
        values.height = height;
    }
}

} // namespace

void ReadCellValue(Column column, const QString &text, const NumberSeparators &separators, ItemValues &values)
{
    switch (column) {
    case Column::Filesize:
        values.kilobytes = CellInteger(text, QStringLiteral(" KB"), separators);
        break;
    case Column::Duration:
        values.seconds = CellInteger(text, QStringLiteral(" seconds"), separators);
        break;
    case Column::Bitrate:
        values.kilobitsPerSecond = CellInteger(text, QStringLiteral(" kbps"), separators);
        break;
    case Column::Hertz:
        ReadHertz(text, separators, values);
        break;
    case Column::VideoSize:
        ReadVideoSize(text, values);
        break;
    case Column::Year:
        values.year = LeadingDigits(text);
        break;
    // Text columns need no number, and the modification date is deliberately not read here.
    default:
        break;
    }
}

ItemValues ReadItemValues(const std::vector<std::optional<Column>> &columns, const QStringList &cells,
                          const NumberSeparators &separators)
{
    ItemValues values;
    // The two lists may differ in length; surplus columns or cells are ignored.
    const size_t count = std::min(columns.size(), static_cast<size_t>(cells.size()));
    for (size_t i = 0; i < count; ++i) {
        // A column of unknown kind is skipped but still takes up its position, so later cells stay
        // matched to their columns.
        if (columns[i])
            ReadCellValue(*columns[i], cells.at(static_cast<qsizetype>(i)), separators, values);
    }
    return values;
}
