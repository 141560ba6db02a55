/*
 * Fills the output's metadata with the join's tags under the names ASF uses, then with the
 * caller's extra attributes.
 */
#include "asf_tags.h"

extern "C" {
#include <libavformat/avformat.h>
}

void SetAsfTags(AVFormatContext *output, const MediaTags &tags, const std::vector<std::pair<QString, QString>> &attributes)
{
    const auto tag = [output](const QString &name, const QString &value) {
        // Empty values are left out. av_dict_set copies both strings, so the temporary UTF-8
        // buffers may go.
        if (!value.isEmpty())
            av_dict_set(&output->metadata, name.toUtf8().constData(), value.toUtf8().constData(), 0);
    };
    tag(QStringLiteral("title"), tags.title);
    tag(QStringLiteral("Author"), tags.artist);
    tag(QStringLiteral("WM/AlbumTitle"), tags.album);
    tag(QStringLiteral("WM/Genre"), tags.genre);
    tag(QStringLiteral("WM/Year"), tags.year);
    // Set after the fixed tags, so an attribute of the same name replaces them.
    for (const auto &[name, value] : attributes)
        tag(name, value);
    // The header's creation date (the muxer would write 1970 otherwise).
    av_dict_set(&output->metadata, "creation_time", "now", 0);
}
