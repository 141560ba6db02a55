#pragma once
#include <QString>

// The descriptive tags the engine reads from inputs and writes to the output. An empty text is
// a tag that is not there.
struct MediaTags
{
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString year;
};
