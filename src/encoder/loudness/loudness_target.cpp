/*
 * Converts a loudness target to and from its text form, ignoring surrounding spaces and the case
 * of the word when reading.
 */
#include "loudness_target.h"

#include <cmath>

std::optional<LoudnessTarget> LoudnessTarget::FromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("match"), Qt::CaseInsensitive) == 0)
        return match();
    bool number = false;
    const double lufs = trimmed.toDouble(&number);
    if (!number || !std::isfinite(lufs) || lufs < kLowestLevel || lufs > kHighestLevel)
        return std::nullopt;
    return level(lufs);
}

QString LoudnessTarget::text() const
{
    switch (kind) {
    case Kind::Off:
        return QString();
    case Kind::Match:
        return QStringLiteral("match");
    case Kind::Level:
        return QString::number(lufs);
    }
    return QString();
}
