/*
 * Turns counts of seconds and kilobytes into display text and reads such text back. Cell reading
 * strips the unit, tries a plain digit scan, and falls back to the locale's own number reading for
 * other forms. The bool readers set their output only on success; the wrappers returning a number
 * turn failure into 0. Separators can be passed in, so a loop over many cells looks the locale up
 * once.
 */
#include "cell_text.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

QString FormatGrouped(qint64 value)
{
    if (value == 0)
        return {};
    // Groups of three whatever the locale's own grouping (Indian locales group 10,24,000), with
    // the locale's separator; the readers below take the same form back.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    // The magnitude is negated as unsigned because the smallest qint64 has no positive signed
    // counterpart.
    const QString digits = QString::number(magnitude);
    const QString separator = QLocale().groupSeparator();
    QString text = value < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 4711 gets one at i = 1,
        // with three left. The test i > 0 keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits.at(i);
    }
    return text;
}

QString FormatKilobytes(qint64 kilobytes)
{
    return FormatGrouped(kilobytes) + QStringLiteral(" KB");
}

QString FormatDuration(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 hours = seconds / 3600;
    // Only minutes and seconds wrap at 60; hours do not wrap at 24, so 90061 gives 25:01:01.
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

bool ReadDurationText(const QString &text, qint64 *seconds)
{
    const QStringList fields = text.trimmed().split(QLatin1Char(':'));
    if (fields.size() != 3)
        return false;
    qint64 total = 0;
    for (const QString &field : fields) {
        bool ok = false;
        const qint64 number = field.toLongLong(&ok);
        // Bounding each field keeps the total far below the qint64 limit. Minutes and seconds
        // above 59 are accepted, so "0:90:00" reads as 5400.
        if (!ok || number < 0 || number > kLargestCellNumber)
            return false;
        // "01:02:03" runs through 1, 62 and 3723.
        total = total * 60 + number;
    }
    *seconds = total;
    return true;
}

qint64 ParseDurationText(const QString &text)
{
    qint64 seconds = 0;
    return ReadDurationText(text, &seconds) ? seconds : 0;
}

bool ParseLocaleNumber(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    double number = QLocale().toDouble(trimmed, &ok);
    // The locale goes first because the same text can differ: "1.234" is 1234 in a German locale
    // but 1.234 in C.
    if (!ok)
        number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

NumberSeparators NumberSeparators::current()
{
    const QLocale locale;
    return {locale.groupSeparator(), locale.decimalPoint()};
}

namespace {

// The integer part of a number as the program writes it: digits, the locale's group separator
// between them, and perhaps a decimal part. False for anything else, which then goes through
// the locale's full number reading.
bool readPlainInteger(QStringView text, const NumberSeparators &separators, qint64 *value)
{
    text = text.trimmed();
    if (text.isEmpty() || !text.front().isDigit())
        return false;
    qint64 number = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Past this bound, number * 10 + 9 might no longer fit in qint64.
            if (number > (std::numeric_limits<qint64>::max() - 9) / 10)
                return false;
            number = number * 10 + (c.unicode() - '0');
            ++i;
        } else if (!separators.group.isEmpty() && text.mid(i).startsWith(separators.group)
                   && i + separators.group.size() < text.size()
                   && text[i + separators.group.size()].isDigit()) {
            // Skipped only when a digit follows; group sizes are not checked, so "10,24,000" reads
            // as 1024000 where the separator is a comma.
            i += separators.group.size();
        } else {
            break;
        }
    }
    if (i < text.size()) {
        if (separators.decimal.isEmpty() || !text.mid(i).startsWith(separators.decimal))
            return false;
        // Decimals are checked but dropped, so "12.75" gives 12 where the point is the decimal
        // sign.
        for (i += separators.decimal.size(); i < text.size(); ++i) {
            if (!text[i].isDigit())
                return false;
        }
    }
    *value = number;
    return true;
}

} // namespace

bool ReadCellInteger(QString text, const QString &suffix, const NumberSeparators &separators, qint64 *value)
{
    // The " KB" written for zero becomes empty here and is refused below, which ParseKilobytesCell
    // turns back into 0.
    text.remove(suffix);
    qint64 number = 0;
    if (!readPlainInteger(text, separators, &number)) {
        double parsed = 0;
        // The limit lies below 2^63, so the cast to qint64 stays defined.
        if (!ParseLocaleNumber(text, &parsed) || !(std::fabs(parsed) < 9.2e18))
            return false;
        number = static_cast<qint64>(std::trunc(parsed));
    }
    // Beyond any real duration or size; refused so that sums over the list cannot overflow.
    if (number > kLargestCellNumber || number < -kLargestCellNumber)
        return false;
    *value = number;
    return true;
}

namespace {

qint64 integerPartWithout(const QString &cell, const QString &suffix, const NumberSeparators &separators)
{
    qint64 number = 0;
    return ReadCellInteger(cell, suffix, separators, &number) ? number : 0;
}

} // namespace

qint64 ParseDurationCell(const QString &cell, const NumberSeparators &separators)
{
    return integerPartWithout(cell, QStringLiteral(" seconds"), separators);
}

qint64 ParseKilobytesCell(const QString &cell, const NumberSeparators &separators)
{
    return integerPartWithout(cell, QStringLiteral(" KB"), separators);
}

qint64 ParseDurationCell(const QString &cell)
{
    return ParseDurationCell(cell, NumberSeparators::current());
}

qint64 ParseKilobytesCell(const QString &cell)
{
    return ParseKilobytesCell(cell, NumberSeparators::current());
}
