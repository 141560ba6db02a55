/*
 * Reduces the files' tags to the values they share, one file at a time, and fills the gaps in the
 * given tags with them.
 */
#include "shared_tags.h"

#include <QFileInfo>

namespace {

void Fill(QString &tag, const QString &agreed)
{
    if (tag.isEmpty())
        tag = agreed;
}

void Keep(QString &agreed, const QString &next)
{
    // A cleared tag never returns: "Rock", "Pop", "Rock" gives "Rock", then empty, then empty
    // again.
    if (agreed != next.trimmed())
        agreed.clear();
}

} // namespace

void SharedTags::add(const MediaTags &file)
{
    if (!agreed_) {
        agreed_ = MediaTags{QString(), file.artist.trimmed(), file.album.trimmed(), file.genre.trimmed(), file.year.trimmed()};
        return;
    }
    Keep(agreed_->artist, file.artist);
    Keep(agreed_->album, file.album);
    Keep(agreed_->genre, file.genre);
    Keep(agreed_->year, file.year);
}

MediaTags SharedTags::agreed() const
{
    return agreed_.value_or(MediaTags{});
}

MediaTags SharedTags::outputTags(const MediaTags &given, const QString &outputPath) const
{
    const MediaTags files = agreed();
    MediaTags tags = given;
    // Only the last extension is dropped: "mix.live.wma" gives "mix.live".
    Fill(tags.title, QFileInfo(outputPath).completeBaseName());
    Fill(tags.artist, files.artist);
    Fill(tags.album, files.album);
    Fill(tags.genre, files.genre);
    Fill(tags.year, files.year);
    return tags;
}
