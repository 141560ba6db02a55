#pragma once
#include "list_type.h"
#include "profile_settings.h"

#include <QString>
#include <optional>

// The output file's name and the kind of file the join writes, whatever the name says: a name
// without an extension gets the expected one; for ASF (the list type's .wma or .wmv) .asf fits
// too; any other extension would name the file for something it is not.
struct OutputName
{
    QString path;                  // the name to write, the extension added when there was none
    bool extensionAdded = false;
    std::optional<QString> otherExtension; // an extension that does not fit ("mp3"), refused
};
OutputName FitOutputName(const QString &path, ListType type);
OutputName FitOutputName(const QString &path, const QString &extension, bool asf);
// The extension a list type's output is written with ("wma", "wmv").
QString OutputExtension(ListType type);
// The extension a profile's output is written with: its own ("mp3", "m4b"), else the list type's.
QString OutputExtension(const ProfileSettings &settings, ListType type);
// The extension a lossless join writes into that container ("asf", "mp3", "flac"; see LosslessJoinFormat).
QString LosslessOutputExtension(const QString &container, ListType type);
// The extension of a name, without the dot; empty when it has none.
QString NameExtension(const QString &path);
