/*
 * Translates list types to their stored names and back. Audio and Video survive the round trip;
 * the "?" of None reads back as nothing.
 */
#include "list_type.h"

QString ListTypeName(ListType type)
{
    switch (type) {
    case ListType::Audio:
        return QStringLiteral("WMA");
    case ListType::Video:
        return QStringLiteral("WMV");
    case ListType::None:
        break;
    }
    return QStringLiteral("?");
}

std::optional<ListType> ListTypeFromName(const QString &name)
{
    if (name == QLatin1String("WMA"))
        return ListType::Audio;
    if (name == QLatin1String("WMV"))
        return ListType::Video;
    return std::nullopt;
}
