#pragma once
#include <vector>

struct AVCodecParameters;
struct AVPacket;

// Whether FFmpeg's decoder for these parameters takes `after` (the first packets of a file)
// without an error right after `before` (the last packets of the file before it), as it will in
// the joined output. With WMA's bit reservoir the decoder finishes the last frame of `before`
// with the first bits of `after`, so the join itself can fail. Errors on `before` do not count:
// a fresh decoder lacks what came before it. Thread-safe; decodes a handful of packets.
bool AudioSeamDecodes(const AVCodecParameters *parameters, const std::vector<const AVPacket *> &before,
                      const std::vector<const AVPacket *> &after);
