#include "cell_text.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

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

namespace {
qint64 integerPartWithout(QString cell, const QString &suffix)
{
    cell.remove(suffix);
    double number = 0;
    if (!ParseLocaleNumber(cell, &number))
        return 0;
    return static_cast<qint64>(std::trunc(number));
}
} // namespace

qint64 ParseDurationCell(const QString &cell)
{
    return integerPartWithout(cell, QStringLiteral(" seconds"));
}

qint64 ParseKilobytesCell(const QString &cell)
{
    return integerPartWithout(cell, QStringLiteral(" KB"));
}
