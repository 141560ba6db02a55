#pragma once
#include "list_type.h"
#include "output_profile.h"
#include "profile_choices.h"

#include <QString>
#include <vector>

// The profiles the engine brings, and the one place that names them: the window's choices, the
// command line's --profile and --list-profiles, and the join's default all come from here.
class BuiltInProfiles
{
public:
    // Every built-in profile, in a fixed order.
    static const std::vector<OutputProfile> &All();
    // The built-in profile of that name, long ("Windows Media Audio 8 for ISDN (...)") or short
    // ("WMA 8 for ISDN (...)"); nullptr when there is none.
    static const OutputProfile *Find(const QString &name);
    // The name as the program shows it, "Windows Media Audio" and "Windows Media Video" shortened
    // to "WMA" and "WMV".
    static QString ShortName(const QString &name);
    // What a list type is joined with unless another profile is chosen.
    static const OutputProfile &Default(ListType type);
    // The first profile that suits the list type and writes files of that extension ("m4b"), for
    // an output named so; nullptr when none does or the extension is ASF's.
    static const OutputProfile *ForExtension(const QString &extension, ListType type);
    // Whether a profile makes the kind of file a list type joins into (by its settings).
    static bool Suits(const OutputProfile &profile, ListType type);
    // The short names of the profiles that suit the list type, in order, and where the list
    // type's default is among them.
    static ProfileChoices ChoicesFor(const std::vector<OutputProfile> &profiles, ListType type);
};
