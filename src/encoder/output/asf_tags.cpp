/*
 * Fills an output context's metadata dictionary and chapter list for a muxer to write later. Both
 * tag functions read the same five fields and skip empty ones, so a missing value leaves no entry,
 * but they store them under different keys. The dictionary copies its strings, so the temporary
 * UTF-8 arrays need not outlive the calls.
 */
#include "asf_tags.h"

#include <QCoreApplication>

#include "ffmpeg_error.h"

extern "C" {
#include <libavformat/avformat.h>
}

void SetAsfTags(AVFormatContext *output, const MediaTags &tags)
{
    const auto tag = [output](const QString &name, const QString &value) {
        if (!value.isEmpty())
            av_dict_set(&output->metadata, name.toUtf8().constData(), value.toUtf8().constData(), 0);
    };
    tag(QStringLiteral("title"), tags.title);
    tag(QStringLiteral("Author"), tags.artist);
    tag(QStringLiteral("WM/AlbumTitle"), tags.album);
    tag(QStringLiteral("WM/Genre"), tags.genre);
    tag(QStringLiteral("WM/Year"), tags.year);
    // The header's creation date (the muxer would write 1970 otherwise).
    av_dict_set(&output->metadata, "creation_time", "now", 0);
}

void SetTags(AVFormatContext *output, const MediaTags &tags)
{
    const auto tag = [output](const char *name, const QString &value) {
        if (!value.isEmpty())
            av_dict_set(&output->metadata, name, value.toUtf8().constData(), 0);
    };
    tag("title", tags.title);
    tag("artist", tags.artist);
    tag("album", tags.album);
    tag("genre", tags.genre);
    tag("date", tags.year);
}

AVChapter *AddAsfChapter(AVFormatContext *output, int id, int timeBaseDenominator, const QString &title)
{
    // Zeroed memory leaves start, end and metadata empty until they are set.
    auto *chapter = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
    // The pointer array grows by one slot per chapter, from 2 to 3 when two exist. If that fails,
    // the old array stays valid and still belongs to the output, so only the new chapter is freed
    // below.
    auto *chapters = chapter ? static_cast<AVChapter **>(
                         av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter *)))
                             : nullptr;
    if (!chapters) {
        av_free(chapter);
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("AsfTags", "The chapters cannot be made"));
    }
    // Growing may have moved the array, so its new address is stored before it is indexed. From
    // here on the chapter is freed with the output context.
    output->chapters = chapters;
    output->chapters[output->nb_chapters++] = chapter;
    chapter->id = id;
    // With a denominator of 1000, a start of 1500 means 1.5 seconds.
    chapter->time_base = AVRational{1, timeBaseDenominator};
    av_dict_set(&chapter->metadata, "title", title.toUtf8().constData(), 0);
    return chapter;
}
