#pragma once
#include "list_type.h"
#include "loudness_target.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command line of splicewell-join, read once for every command it runs: what it is asked
// to do (join, check a list, list the profiles, show the usage or the version) and with what.
// An option that takes a value takes the next argument whatever it looks like
// (`--title --check` titles the output "--check"); "--" ends the options.
struct CommandLine
{
    enum class Command { Join, Check, ListProfiles, Help, Version };

    Command command = Command::Join;
    std::optional<ListType> type; // --type; none when not given
    QString profileName;
    QString customProfile;
    QString output;
    QString title;
    QString artist;
    QString album;
    bool overwrite = false;
    bool forceExtension = false;
    int threads = 0;           // encoders side by side; 0: one for each core
    bool copy = false;         // keep the files' own streams
    bool skipDamaged = false;  // join damaged files as far as they go
    LoudnessTarget loudness;   // what the files' loudness is evened out to
    QStringList inputs;        // media files, or one list file

    // Reads the arguments (without the program's name). Returns the reason when they do not make
    // a command ("unknown option --fast"), in the user's language.
    static std::optional<QString> Parse(const QStringList &arguments, CommandLine &line);
    // How the program is used, from the same definitions the arguments are read with.
    static QString Usage();
    // Says what is wrong with the command line, then the usage, on the error output; returns
    // the exit code for it (2).
    static int UsageError(const QString &message);
    // Whether an input names a list file (.swl) rather than a media file.
    static bool IsListFile(const QString &path);
};
