#pragma once
#include <QString>
#include <QtGlobal>

// The text forms of cells and totals, in the user's locale.

// "#,###,###": digit groups of three, no decimals, and no digits at all for zero.
QString FormatGrouped(qint64 value);
// Kilobytes with " KB", e.g. "4,711 KB" (" KB" for zero).
QString FormatKilobytes(qint64 kilobytes);
// A duration as "hh:mm:ss"; totals of a day or more keep their true hours ("25:00:00").
QString FormatDuration(qint64 seconds);
// Reads a "hh:mm:ss" text by its ":" fields (any number of hour digits); false when unreadable.
bool ReadDurationText(const QString &text, qint64 *seconds);
// The same, 0 when unreadable.
qint64 ParseDurationText(const QString &text);
// The user's locale's digit group separator and decimal point, taken once for many readings.
struct NumberSeparators
{
    QString group;
    QString decimal;
    static NumberSeparators current();
};

// A "Duration" cell ("215 seconds") as whole seconds; 0 when it reads as no number ("Unknown").
qint64 ParseDurationCell(const QString &cell);
qint64 ParseDurationCell(const QString &cell, const NumberSeparators &separators);
// A "Filesize" cell ("4,711 KB") as whole kilobytes; 0 when it reads as no number.
qint64 ParseKilobytesCell(const QString &cell);
qint64 ParseKilobytesCell(const QString &cell, const NumberSeparators &separators);
// The largest magnitude a cell's number may have (about 35,000 years, or a petabyte).
inline constexpr qint64 kLargestCellNumber = qint64(1) << 40;
// The integer part of a cell or total text with its suffix (" KB", " seconds") removed, read as
// the program writes it or in the user's locale; false when it reads as no number or is larger
// than kLargestCellNumber.
bool ReadCellInteger(QString text, const QString &suffix, const NumberSeparators &separators, qint64 *value);
// Reads a number in the user's locale (group separators accepted), also plain C digits.
bool ParseLocaleNumber(const QString &text, double *value);
