/*
 * Reads descriptive texts and a cover picture out of an opened container. Each text goes through
 * one lookup that tries several key names in the container first, then in the audio stream, and
 * the year is cut to four digits where possible.
 */
#include "file_tags.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <QRegularExpression>
#include <initializer_list>

MediaTags ReadFileTags(const AVFormatContext *format, const AVStream *audio)
{
    const AVDictionary *stream = audio ? audio->metadata : nullptr;
    const auto read = [&](std::initializer_list<const char *> keys) {
        // The container is searched for all the keys before the stream, so its "author" wins over
        // a stream's "artist". A blank value does not end the search.
        for (const AVDictionary *dictionary : {static_cast<const AVDictionary *>(format->metadata), stream})
            for (const char *key : keys)
                if (const AVDictionaryEntry *entry = av_dict_get(dictionary, key, nullptr, 0))
                    if (!QString::fromUtf8(entry->value).trimmed().isEmpty())
                        return QString::fromUtf8(entry->value).trimmed();
        return QString();
    };
    MediaTags tags;
    tags.title = read({"title"});
    tags.artist = read({"artist", "author"});
    tags.album = read({"album"});
    tags.genre = read({"genre"});
    // A full date ("2003-05-17") still names its year; ASF files keep theirs as WM/Year.
    tags.year = read({"WM/Year", "date", "year"});
    // Four digits must be followed by a non-digit or the end: "2003-05-17" becomes "2003", while
    // "20030517" stays whole.
    static const QRegularExpression leadingYear(QStringLiteral("^(\\d{4})(\\D|$)"));
    const QRegularExpressionMatch match = leadingYear.match(tags.year);
    if (match.hasMatch())
        tags.year = match.captured(1);
    return tags;
}

CoverArt ReadCoverArt(const AVFormatContext *format)
{
    CoverArt cover;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream *stream = format->streams[i];
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || stream->attached_pic.size <= 0)
            continue;
        cover.codec = stream->codecpar->codec_id;
        cover.width = stream->codecpar->width;
        cover.height = stream->codecpar->height;
        // This copies the bytes, so the cover outlives the container it came from.
        cover.data = QByteArray(reinterpret_cast<const char *>(stream->attached_pic.data), stream->attached_pic.size);
        break;
    }
    return cover;
}
