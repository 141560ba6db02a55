#pragma once
#include "media_tags.h"

struct AVFormatContext;
struct AVStream;

// A media file's descriptive tags as the joins carry them: the container's, else those of its
// audio stream (audio may be nullptr); no title, since each file has its own.
MediaTags ReadFileTags(const AVFormatContext *format, const AVStream *audio);
