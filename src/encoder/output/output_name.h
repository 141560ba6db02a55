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
// What kind of file a join writes, as its name must say, decided in one place for the window and
// the command line from how the join is made.
struct OutputKind
{
    enum class Source {
        ListType, // ASF with the list type's extension (.wma, .wmv): a Windows Media or .prx profile
        Profile,  // a built-in profile of today's formats
        Copy,     // the files' own streams, in their container
    };
    Source source = Source::ListType;
    QString extension; // the one written ("wma", "m4b", "mkv")
    bool asf = true;   // an ASF file, which .asf names too

    // A join with a built-in profile's settings; nullptr for a .prx profile (ASF).
    static OutputKind ForProfile(const ProfileSettings *settings, ListType type);
    // A lossless join into that container (an OutputContainer id, as the lossless check gives it).
    static OutputKind ForCopy(const QString &container, ListType type);
};
OutputName FitOutputName(const QString &path, const OutputKind &kind);
// Why a name with that other extension does not fit: "a WMA list is written as a .wma file
// (ASF), not .mp3", "the profile "Opus" writes a .opus file, not .mp3", "MP3 files joined without
// re-encoding make a .mp3 file, not .wma". profileName: the profile's short name, for a profile.
QString OutputNameRefusal(const OutputKind &kind, const QString &otherExtension, ListType type, const QString &profileName);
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
