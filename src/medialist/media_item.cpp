/*
 * Converts between an item's values and the texts of its cells, in both directions. CellText makes
 * a cell from the values unless a text was kept for that column, which then wins. ReadCellText
 * goes the other way: it drops the kept text, reads the new one into the value, and asks CellText
 * whether the value gives the same text back; if not, the text is kept. So both switches must
 * agree on each column's format, or texts that read well would needlessly be kept.
 */
#include "media_item.h"

#include "cell_text.h"
#include "media_property_reader.h"

#include <algorithm>

namespace {

// Turns the success flag and out parameter into an optional, so a text that is no number stays
// distinct from a real 0.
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
    // For "2001-05-17" the value grows 2, 20, 200, 2001 and stops at the dash. The limit of 12
    // digits keeps it far below the qint64 maximum; a longer run gives its first 12 digits.
    text = text.trimmed();
    qint64 value = 0;
    qsizetype digits = 0;
    while (digits < text.size() && digits < 12 && text.at(digits).isDigit()) {
        value = value * 10 + text.at(digits).digitValue();
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// "44100 (Stereo)": the rate before the bracket, the channels from the bracket's word.
void ReadHertz(const QString &text, const NumberSeparators &separators, MediaItem &item)
{
    QString rate = text;
    // Reset first, so a text without a bracket leaves the channels unknown and is read whole as
    // the rate.
    item.channels = 0;
    if (rate.endsWith(QLatin1String(" (Stereo)"))) {
        item.channels = 2;
        // The 9 characters of " (Stereo)" with its leading space, which leaves "44100" of "44100
        // (Stereo)"; the 7 below are those of " (Mono)".
        rate.chop(9);
    } else if (rate.endsWith(QLatin1String(" (Mono)"))) {
        item.channels = 1;
        rate.chop(7);
    }
    item.samplingRate = CellInteger(rate, QString(), separators);
}

// "640x480"
void ReadVideoSize(const QString &text, MediaItem &item)
{
    // Both are cleared before anything is read, so a bad text can not leave the size of an earlier
    // one behind.
    item.width.reset();
    item.height.reset();
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    // Catches a missing "x" (-1) and one with no width before it (0).
    if (x <= 0)
        return;
    bool wide = false;
    bool high = false;
    const qint64 width = QStringView(text).left(x).trimmed().toLongLong(&wide);
    const qint64 height = QStringView(text).mid(x + 1).trimmed().toLongLong(&high);
    // Width and height are set together or not at all: "640x" leaves both empty.
    if (wide && high) {
        item.width = width;
        item.height = height;
    }
}

// An absent length gives an empty cell, while 0 gives "Unknown". 215999 ms shows "215 seconds" and
// 400 ms shows "1 seconds".
QString DurationText(std::optional<qint64> milliseconds)
{
    if (!milliseconds)
        return {};
    if (*milliseconds <= 0)
        return QStringLiteral("Unknown");
    // Whole seconds, cut off; a length under a second is still a length.
    return QString::number(std::max<qint64>(1, *milliseconds / 1000)) + QStringLiteral(" seconds");
}

// Either part may be missing: without a rate only the bracket is shown, without channels only the
// rate. More than two channels also show as "(Stereo)", so six channels can not be told from two
// in the cell.
QString HertzText(const MediaItem &item)
{
    QString text;
    if (item.samplingRate && *item.samplingRate > 0)
        text = QString::number(*item.samplingRate);
    if (item.channels > 0)
        text += item.channels < 2 ? QStringLiteral(" (Mono)") : QStringLiteral(" (Stereo)");
    return text;
}

} // namespace

// The pointer leads into keptTexts and holds only until a text is kept or forgotten.
const QString *MediaItem::keptText(Column column) const
{
    for (const auto &[kind, text] : keptTexts)
        if (kind == column)
            return &text;
    return nullptr;
}

// Forgetting first leaves at most one text for a column. An empty text is not stored, so it only
// removes what was there.
void MediaItem::keepText(Column column, const QString &text)
{
    forgetText(column);
    if (!text.isEmpty())
        keptTexts.emplace_back(column, text);
}

void MediaItem::forgetText(Column column)
{
    keptTexts.erase(std::remove_if(keptTexts.begin(), keptTexts.end(), [column](const auto &kept) { return kept.first == column; }),
                    keptTexts.end());
}

std::optional<qint64> MediaItem::yearNumber() const
{
    return LeadingDigits(year);
}

QString CellText(const MediaItem &item, Column column)
{
    // A kept text goes before the value, so a column given a new value must have its kept text
    // forgotten or the cell goes on showing the old one.
    if (const QString *kept = item.keptText(column))
        return *kept;
    switch (column) {
    case Column::Filename:
        return item.fileName;
    case Column::Filesize:
        return item.bytes ? FileSizeCellText(*item.bytes) : QString();
    case Column::DateModified:
        return item.modified.isValid() ? DateModifiedCellText(item.modified) : QString();
    case Column::Filepath:
        return item.path;
    case Column::AudioCodec:
    case Column::VideoCodec:
        return item.codec;
    case Column::Artist:
        return item.artist;
    case Column::Title:
        return item.title;
    case Column::Album:
        return item.album;
    case Column::Year:
        return item.year;
    case Column::Genre:
        return item.genre;
    case Column::Duration:
        return DurationText(item.milliseconds);
    case Column::Bitrate:
        if (!item.bitsPerSecond)
            return {};
        // Cut to whole kilobits: 128500 shows "128 kbps". Anything under 1000, the 0 of an unknown
        // rate included, shows "Unknown" and not "0 kbps".
        return *item.bitsPerSecond >= 1000 ? QString::number(*item.bitsPerSecond / 1000) + QStringLiteral(" kbps")
                                           : QStringLiteral("Unknown");
    case Column::Hertz:
        return HertzText(item);
    case Column::VideoSize:
        if (!item.width || !item.height)
            return {};
        return QString::number(*item.width) + QLatin1Char('x') + QString::number(*item.height);
    }
    return {};
}

void ReadCellText(MediaItem &item, Column column, const QString &text, const NumberSeparators &separators)
{
    // Must come before the comparison at the end: CellText would otherwise answer with the old
    // kept text instead of what the new value gives.
    item.forgetText(column);
    switch (column) {
    case Column::Filename:
        item.fileName = text;
        break;
    case Column::Filesize:
        // "4,711 KB" becomes 4711 * 1024 = 4824064 bytes, so the size is only as exact as the
        // cell.
        if (const std::optional<qint64> kilobytes = CellInteger(text, QStringLiteral(" KB"), separators))
            item.bytes = *kilobytes * 1024;
        else
            item.bytes.reset();
        break;
    // With the time invalid, CellText gives an empty text, so the comparison at the end keeps any
    // date that is not empty.
    case Column::DateModified:
        item.modified = QDateTime(); // read from the text when sorting asks
        break;
    case Column::Filepath:
        item.path = text;
        break;
    // One field serves both codec columns; if an item is read for both, the later one stays in it.
    case Column::AudioCodec:
    case Column::VideoCodec:
        item.codec = text;
        break;
    case Column::Artist:
        item.artist = text;
        break;
    case Column::Title:
        item.title = text;
        break;
    case Column::Album:
        item.album = text;
        break;
    case Column::Year:
        item.year = text;
        break;
    case Column::Genre:
        item.genre = text;
        break;
    case Column::Duration:
        // "Unknown" is stored as 0 and shown as "Unknown" again, so it needs no kept text. "0
        // seconds" also gives 0 but comes back as "Unknown", so that text is kept.
        if (text == QLatin1String("Unknown"))
            item.milliseconds = 0;
        else if (const std::optional<qint64> seconds = CellInteger(text, QStringLiteral(" seconds"), separators))
            item.milliseconds = *seconds * 1000;
        else
            item.milliseconds.reset();
        break;
    case Column::Bitrate:
        if (text == QLatin1String("Unknown"))
            item.bitsPerSecond = 0;
        else if (const std::optional<qint64> kilobits = CellInteger(text, QStringLiteral(" kbps"), separators))
            item.bitsPerSecond = *kilobits * 1000;
        else
            item.bitsPerSecond.reset();
        break;
    case Column::Hertz:
        ReadHertz(text, separators, item);
        break;
    case Column::VideoSize:
        ReadVideoSize(text, item);
        break;
    }
    // A text that the value does not give back as it came is kept as it came: a list file saved
    // again writes the same bytes.
    if (CellText(item, column) != text)
        item.keepText(column, text);
}
