#pragma once
#include "join_plan.h"

#include <QString>
#include <vector>

// Tags written into the output's header; empty ones are left out.
struct LosslessJoinTags
{
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString year;
};

// Everything a lossless join needs: the files in order (path and chapter title of each), the
// list type, where to write and what to call it.
struct LosslessJoinJob
{
    bool video = false; // a WMV list: video, and audio when the files have it; otherwise audio only
    std::vector<JoinItem> items;
    QString outputPath;
    LosslessJoinTags tags;
};
