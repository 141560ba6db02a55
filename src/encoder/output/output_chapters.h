#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

struct AVFormatContext;
struct OutputContainer;

// An item's chapter name: the title its tags give, in the containers of today's formats; the
// name the plan gave it (the file's) in an ASF marker, and where the tags give none.
QString ChapterTitle(const QString &planned, const QString &taggedTitle, const OutputContainer &container);

// The output's chapters, one per item, completed in one place for both joins: each starts where
// its item began, never past the end; an item never reached (after a stop; start -1) sits at the
// end; each ends where the next begins, the last at the end. Starts and total are in the
// chapters' own units.
std::vector<int64_t> ChapterStarts(const std::vector<int64_t> &itemStarts, size_t chapters, int64_t total);
// Sets the muxer's chapters (as many as it has) so.
void CompleteChapters(AVFormatContext *output, const std::vector<int64_t> &itemStarts, int64_t total);
