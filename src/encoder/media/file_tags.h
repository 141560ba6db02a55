#pragma once
#include "cover_art.h"
#include "media_tags.h"

struct AVFormatContext;
struct AVStream;

// A media file's descriptive tags as the joins carry them: the container's, else those of its
// audio stream (audio may be nullptr). The title is the file's own, for its chapter; the joined
// file's tags never share it.
MediaTags ReadFileTags(const AVFormatContext *format, const AVStream *audio);

// The file's cover picture (its first attached picture); empty when it has none.
CoverArt ReadCoverArt(const AVFormatContext *format);
