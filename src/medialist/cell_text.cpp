#include "cell_text.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

QString FormatGrouped(qint64 value)
{
    if (value == 0)
        return {};
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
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
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

qint64 ParseDurationText(const QString &text)
{
    const QStringList fields = text.trimmed().split(QLatin1Char(':'));
    if (fields.size() != 3)
        return 0;
    qint64 total = 0;
    for (const QString &field : fields) {
        bool ok = false;
        const qint64 number = field.toLongLong(&ok);
        if (!ok || number < 0)
            return 0;
        total = total * 60 + number;
    }
    return total;
}

bool ParseLocaleNumber(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    double number = QLocale().toDouble(trimmed, &ok);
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
            if (number > (std::numeric_limits<qint64>::max() - 9) / 10)
                return false;
            number = number * 10 + (c.unicode() - '0');
            ++i;
        } else if (!separators.group.isEmpty() && text.mid(i).startsWith(separators.group)
                   && i + separators.group.size() < text.size()
                   && text[i + separators.group.size()].isDigit()) {
            i += separators.group.size();
        } else {
            break;
        }
    }
    if (i < text.size()) {
        if (separators.decimal.isEmpty() || !text.mid(i).startsWith(separators.decimal))
            return false;
        for (i += separators.decimal.size(); i < text.size(); ++i) {
            if (!text[i].isDigit())
                return false;
        }
    }
    *value = number;
    return true;
}

qint64 integerPartWithout(QString cell, const QString &suffix, const NumberSeparators &separators)
{
    cell.remove(suffix);
    qint64 plain = 0;
    if (readPlainInteger(cell, separators, &plain))
        return plain;
    double number = 0;
    if (!ParseLocaleNumber(cell, &number))
        return 0;
    return static_cast<qint64>(std::trunc(number));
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
