/*
 * Keeps the table of containers and answers from it: which entry an id means, and which file
 * extensions an entry gives or takes. Lookups walk the one table, built on the first call, and
 * return references into it. ASF is the special case for extensions, since there the list type
 * decides; the other containers go by their own list alone.
 */
#include "output_container.h"

namespace {

using Chapters = OutputContainer::Chapters;
using Clock = OutputContainer::Clock;
using Trims = OutputContainer::Trims;

// Two orders matter here. The asf entry must stay first, because Of() returns the front entry for
// an unknown id. Within an entry the first extension is the one extension() hands out, so ipod
// outputs become .m4a while .m4b is merely accepted; for ASF, accepts() reads the last one, so
// "asf" must stay at the end.
std::vector<OutputContainer> MakeTable()
{
    // The last three flags are plain bools told apart only by position: two of them swapped still
    // compile, whereas swapped chapters, clock or trims do not.
    const auto entry = [](const char *id, QStringList extensions, Chapters chapters, Clock clock, Trims trims, bool covers,
                          bool indexInFront, bool presentationTimesOnly, const char *displayName) {
        OutputContainer container;
        container.id = QString::fromLatin1(id);
        container.extensions = std::move(extensions);
        container.chapters = chapters;
        container.clock = clock;
        container.trims = trims;
        container.covers = covers;
        container.indexInFront = indexInFront;
        container.presentationTimesOnly = presentationTimesOnly;
        container.displayName = QString::fromLatin1(displayName);
        return container;
    };
    // id, extensions (ASF's: the list type's, then .asf), chapters, clock, trims, covers, index in front, presentation times only, name
    return {
        entry("asf", {QStringLiteral("wma"), QStringLiteral("wmv"), QStringLiteral("asf")}, Chapters::Markers,
              Clock::Milliseconds, Trims::None, false, false, false, "ASF"),
        entry("mp3", {QStringLiteral("mp3")}, Chapters::Tag, Clock::Frames, Trims::Header, true, false, false, "MP3"),
        entry("flac", {QStringLiteral("flac")}, Chapters::Comments, Clock::Frames, Trims::None, true, false, false, "FLAC"),
        // FFmpeg's MP4 muxer as iTunes writes .m4a files; an .m4b is the same with audiobook chapters.
        entry("ipod", {QStringLiteral("m4a"), QStringLiteral("m4b")}, Chapters::Trailer, Clock::Tracks, Trims::EditList, true,
              true, false, "M4A"),
        entry("mp4", {QStringLiteral("mp4")}, Chapters::Trailer, Clock::Tracks, Trims::EditList, false, true, false, "MP4"),
        // FFmpeg's Ogg muxer has no place for a cover.
        entry("ogg", {QStringLiteral("opus")}, Chapters::Comments, Clock::Tracks, Trims::PreSkip, false, false, false, "Ogg"),
        entry("matroska", {QStringLiteral("mkv")}, Chapters::Trailer, Clock::Tracks, Trims::PerBlock, false, false, true,
              "Matroska"),
        entry("webm", {QStringLiteral("webm")}, Chapters::Trailer, Clock::Tracks, Trims::PerBlock, false, false, true, "WebM"),
    };
}

} // namespace

const std::vector<OutputContainer> &OutputContainer::All()
{
    static const std::vector<OutputContainer> table = MakeTable();
    return table;
}

// Tells a real "asf" from the fallback, since Of() gives the ASF entry for both. The comparison
// heeds case: "MP4" is not known.
bool OutputContainer::Known(QStringView id)
{
    for (const OutputContainer &container : All())
        if (container.id == id)
            return true;
    return false;
}

const OutputContainer &OutputContainer::Of(QStringView id)
{
    for (const OutputContainer &container : All())
        if (container.id == id)
            return container;
    return All().front();
}

QString OutputContainer::extension(ListType type) const
{
    if (isAsf())
        return ListTypeName(type).toLower();
    return extensions.front();
}

// Expects the extension without its dot: "M4B" matches the ipod entry, ".m4b" does not.
bool OutputContainer::accepts(const QString &extension, ListType type) const
{
    if (isAsf()) // a WMA list is not written as a .wmv, nor the other way round
        return extension.compare(this->extension(type), Qt::CaseInsensitive) == 0
            || extension.compare(extensions.back(), Qt::CaseInsensitive) == 0;
    for (const QString &own : extensions)
        if (extension.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
