/*
 * Gives a status its untranslated English name; None has an empty one.
 */
#include "list_status.h"

QString ListStatusName(ListStatus status)
{
    switch (status) {
    case ListStatus::Green:
        return QStringLiteral("Green");
    case ListStatus::Red:
        return QStringLiteral("Red");
    case ListStatus::None:
        break;
    }
    return {};
}
