#pragma once
#include <QString>
#include "list_type.h"
#include <QStringList>
#include <QStringView>
#include <optional>

// An item's cells written as one line of fields joined by "|": an item line of a list file, or
// a clipboard entry after its "SWL:" prefix. Fields: file name, size, date, full path, then the
// list type's cells.

// How many cells an item of a list type has: 13 for "WMA", 7 for "WMV", and the four common
// ones for any other type text.
qsizetype ItemCellCount(ListType listType);
// The same for a list file's type text (any unknown text has the four common cells).
qsizetype ItemCellCount(const QString &listType);

// The index of the file-path field and its cell.
inline constexpr qsizetype kItemPathField = 3;

// A file name or folder may itself hold "|", which spreads the name and the path over several
// fields. Size and date never hold one, so the fields read as: the name (nameFields fields), a
// size ending in " KB", a date, and an absolute path whose last part is that name, ending at
// field pathLast.
struct ItemPathFields
{
    qsizetype nameFields = 1;
    qsizetype pathLast = kItemPathField;
};

// The first reading of the fields as above: the fewest name fields, then the shortest path.
// Nothing when no such reading exists. Takes time linear in the number of fields.
std::optional<ItemPathFields> FindItemPathFields(const QStringList &fields);
// The fields with the name and the path each joined back into one cell.
QStringList JoinItemPathFields(const QStringList &fields, const ItemPathFields &found);

// Splits a list file's item line at every "|". When that gives more fields than cellCount and
// FindItemPathFields finds a name and path that leave exactly the type's remaining cells after
// them, those are joined back. Anything else (a "|" inside a tag from a Windows peer, say)
// comes back split at every "|".
QStringList SplitItemLine(QStringView line, qsizetype cellCount);

// True when SplitItemLine gives back exactly these cells from their "|"-joined line.
bool ItemLineReadsBack(const QStringList &cells);
