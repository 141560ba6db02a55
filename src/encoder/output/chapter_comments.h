#pragma once
#include <QString>
#include <cstdint>
#include <vector>

struct AVDictionary;

// Chapters as Vorbis comments (CHAPTER000=00:00:00.000, CHAPTER000NAME=...), the form Ogg and FLAC
// files carry them in and players and FFmpeg's own reader take. Written by us rather than by the
// muxers: FFmpeg's FLAC muxer leaves chapters out, and its Ogg muxer rounds a chapter's whole
// seconds to the nearest (1.5 s became 00:00:02.500).
void AddChapterComments(AVDictionary **metadata, const std::vector<QString> &titles,
                        const std::vector<int64_t> &startMilliseconds);
