#pragma once
#include "media_tags.h"

#include <QString>

struct AVChapter;
struct AVFormatContext;

// Puts the output's tags into an ASF muxer's metadata under the names Windows players and
// MediaInfo read: the content description's Title and Author, and the attributes WM/AlbumTitle,
// WM/Genre and WM/Year (FFmpeg's muxer would write a "date" as an unknown attribute). Call
// before the header is written.
void SetAsfTags(AVFormatContext *output, const MediaTags &tags);
// The same under FFmpeg's own names (title, artist, album, genre, date), which each other muxer
// writes in its container's form (ID3v2 frames, MP4 atoms, Vorbis comments, Matroska tags).
void SetTags(AVFormatContext *output, const MediaTags &tags);

// Appends a marker (chapter) named title to the output; its times count in units of
// 1/timeBaseDenominator seconds and are the caller's to set. Throws when memory runs out.
AVChapter *AddAsfChapter(AVFormatContext *output, int id, int timeBaseDenominator, const QString &title);
