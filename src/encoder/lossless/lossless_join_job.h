#pragma once
#include "join_plan.h"

#include <QString>
#include <vector>

// Everything a lossless join needs: the files in order (path and chapter title of each), the
// list type, and the output's name for messages.
struct LosslessJoinJob
{
    bool video = false; // a WMV list: video, and audio when the files have it; otherwise audio only
    std::vector<JoinItem> items;
    QString outputPath;
    // Whether a damaged file is joined as far as it can be read (the loss is reported) instead of
    // failing the join.
    bool skipDamaged = false;
};
