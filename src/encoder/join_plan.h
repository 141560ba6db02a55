#pragma once
#include "cover_art.h"
#include "loudness_target.h"
#include "media_tags.h"
#include "profile_settings.h"

#include <QString>
#include <vector>

// More encoders side by side than this gain nothing but memory.
constexpr int kMaxEncodingThreads = 32;

// One file to join, in order.
struct JoinItem
{
    QString path;
    QString chapterTitle;
    double probedSeconds = 0; // the container's length, for estimates only
    // The constant gain the item's audio is joined with, in dB; set while the files are checked
    // when the loudness is evened out.
    double gainDb = 0;
};

// Everything a join needs, checked (MakeJoinPlan makes one from what the user asked for).
struct JoinPlan
{
    std::vector<JoinItem> items;
    // Whether the files' own streams are copied (nothing decoded or encoded, every file must fit
    // the first) rather than re-encoded with the settings.
    bool keepOriginalStreams = false;
    // The profile's settings; when copying, only hasVideo counts: whether it is a WMV list.
    ProfileSettings settings;
    QString outputPath;
    bool outputExtensionAdded = false; // the name had none: the written file's was added
    bool replaceExisting = true; // whether the output may take the place of a file of its name
    // Set by the caller; empty texts are filled from what the files agree on (title: the
    // output's name).
    MediaTags tags;
    // Encoders working side by side; 0: one for each core.
    int encodingThreads = 0;
    // Whether a damaged file is joined as far as it can be read (the loss is reported) instead of
    // failing the join when it yields nothing or much less than it promises.
    bool skipDamaged = false;
    // What the items' loudness is evened out to (re-encoding joins only).
    LoudnessTarget loudness;
    // The cover every item carries, the same picture; set while the files are checked.
    CoverArt cover;
};
