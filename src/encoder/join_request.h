#pragma once
#include "join_plan.h"
#include "list_type.h"
#include "media_tags.h"

#include <QString>
#include <QStringList>

// What a join is encoded with: a built-in profile by name, a profile file, or nothing at all
// (the files' own streams are kept).
struct ProfileChoice
{
    enum class Kind { BuiltIn, File, OriginalStreams };

    static ProfileChoice builtIn(const QString &name) { return {Kind::BuiltIn, name}; }
    static ProfileChoice file(const QString &path) { return {Kind::File, path}; }
    static ProfileChoice originalStreams() { return {Kind::OriginalStreams, QString()}; }

    Kind kind = Kind::BuiltIn;
    // BuiltIn: the profile's name, long or short ("WMA 8 for ISDN (...)"); File: the .prx file.
    QString name;
};

// A join as the user asks for it, in the window or on the command line.
struct JoinRequest
{
    QStringList items; // the files, in order; each one's chapter is named after it
    ListType listType = ListType::Audio;
    ProfileChoice profile;
    QString outputPath;
    bool keepOutputExtension = false; // an extension that names another kind of file is kept, not refused
    // A copy's container as a lossless check already found it ("mp3"); else the first file is read
    // for it.
    QString copyContainer;
    bool replaceExisting = true; // whether the output may take the place of a file of its name
    int encodingThreads = 0;     // encoders side by side; 0: one for each core
    bool skipDamaged = false;    // join damaged files as far as they can be read
    LoudnessTarget loudness;     // what the items' loudness is evened out to; not with the files' own streams
    // Title, artist and album as given; empty ones are filled from the output's name and what the
    // files agree on.
    MediaTags tags;
};

// The one way into the engine: checks the request and makes the plan of its join. The profile is
// looked up or read and held against the list type (an audio list takes an audio profile, a video
// list a video one, by the profile's settings); the output must be a file, or a name for one, that
// is not one of the files to join. The output's name is fitted to what the join writes: a name
// without an extension gets it, one whose extension names another kind of file is refused
// (ErrorOutputExtension) unless kept. Throws EncoderError naming what is wrong.
JoinPlan MakeJoinPlan(const JoinRequest &request);
