#pragma once
#include "wm_enc_profile.h"

#include <QString>
#include <vector>

// One file to join, in order.
struct JoinItem
{
    QString path;
    QString groupName;
    QString chapterTitle;
    double probedSeconds = 0; // the container's length, for estimates only
};

// Everything a run needs, copied out of the encoder's object model when it is prepared.
struct JoinPlan
{
    std::vector<JoinItem> items;
    ProfileSettings settings;
    QString outputPath;
};
