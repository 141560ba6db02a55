#pragma once
#include "list_type.h"

#include <QString>
#include <optional>

// The output file's name and the kind of file the join writes (ASF, whatever the name says): a
// name without an extension gets the list type's (.wma, .wmv); the list type's own and .asf fit;
// any other extension would name the file for something it is not.
struct OutputName
{
    QString path;                  // the name to write, the extension added when there was none
    bool extensionAdded = false;
    std::optional<QString> otherExtension; // an extension that does not fit ("mp3"), refused
};
OutputName FitOutputName(const QString &path, ListType type);
// The extension a list type's output is written with ("wma", "wmv").
QString OutputExtension(ListType type);
