#pragma once
#include "media_tags.h"

#include <QString>
#include <optional>

// The tags the joined files agree on. A tag is carried only when every file has it, not empty,
// and all are the same (exactly, after trimming). Titles are never shared: each file has its own.
class SharedTags
{
public:
    // The tags of the next file, in join order.
    void add(const MediaTags &file);
    // What every file added so far agrees on (empty before the first file).
    MediaTags agreed() const;
    // The joined file's tags: those given, and where one is empty, the output's name as the title
    // (outputPath is the name the user chose, not a temporary one) or what the files agree on.
    MediaTags outputTags(const MediaTags &given, const QString &outputPath) const;

private:
    std::optional<MediaTags> agreed_;
};
