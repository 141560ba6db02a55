/*
 * Chooses chapter names and turns item starts, which may be unset or too late, into chapter bounds
 * without gaps.
 */
#include "output_chapters.h"

#include "output_container.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

QString ChapterTitle(const QString &planned, const QString &taggedTitle, const OutputContainer &container)
{
    return !container.isAsf() && !taggedTitle.isEmpty() ? taggedTitle : planned;
}

std::vector<int64_t> ChapterStarts(const std::vector<int64_t> &itemStarts, size_t chapters, int64_t total)
{
    // Every chapter begins at the total, so items that are missing or negative stay there: starts
    // 0, 500 and -1 with a total of 400 give 0, 400 and 400.
    std::vector<int64_t> starts(chapters, total);
    for (size_t i = 0; i < chapters && i < itemStarts.size(); ++i)
        if (itemStarts[i] >= 0)
            starts[i] = std::min(itemStarts[i], total);
    return starts;
}

void CompleteChapters(AVFormatContext *output, const std::vector<int64_t> &itemStarts, int64_t total)
{
    const std::vector<int64_t> starts = ChapterStarts(itemStarts, output->nb_chapters, total);
    for (unsigned i = 0; i < output->nb_chapters; ++i) {
        output->chapters[i]->start = starts[i];
        // Using the next start as the end leaves an unreached chapter with zero length.
        output->chapters[i]->end = i + 1 < output->nb_chapters ? starts[i + 1] : total;
    }
}
