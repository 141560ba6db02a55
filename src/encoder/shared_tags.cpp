/*
 * Reduces the tags of several files to those they share: the first file sets the trimmed values,
 * and a later one that differs clears the field, which then stays empty.
 */
#include "shared_tags.h"

namespace {

void Keep(QString &agreed, const QString &next)
{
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
