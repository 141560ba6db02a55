/*
 * Builds the source groups of a join and their links. Each collection owns its elements through
 * unique_ptr, so a reference returned by AddSource, Add or Item stays valid while more are added.
 * Names are compared case-sensitively by a linear scan, and duplicates are refused on adding, so a
 * lookup has at most one match.
 */
#include "encoder_error.h"
#include "wm_encoder.h"

void WMEncSource::SetInput(const QString &path, const QString &, const QString &)
{
    // The second and third arguments have no effect; only the path is kept, and it is not checked
    // here.
    input_ = path;
}

WMEncSource &WMEncSourceGroup::AddSource(int type)
{
    if (type != int(SourceType::Audio) && type != int(SourceType::Video))
        throw EncoderError(ErrorBadSourceType,
                           QStringLiteral("The source type %1 is not known; use 1 for audio or 2 for video.").arg(type));
    for (const auto &source : sources_)
        if (int(source->type()) == type)
            throw EncoderError(ErrorDuplicateSource, QStringLiteral("The source group \"%1\" already has an %2 source.")
                                                         .arg(name_, type == 1 ? QStringLiteral("audio") : QStringLiteral("video")));
    sources_.push_back(std::make_unique<WMEncSource>(SourceType(type)));
    return *sources_.back();
}

void WMEncSourceGroup::SetProfile(const WMEncProfile &profile)
{
    profile_ = profile;
    hasProfile_ = true;
}

void WMEncSourceGroup::SetAutoRollover(int time, const QString &groupName)
{
    if (time != -1)
        throw EncoderError(ErrorBadRollover,
                           QStringLiteral("The source group \"%1\" can roll over only at the end of its source (time -1), not at %2.")
                               .arg(name_)
                               .arg(time));
    // The name is stored unchecked, so the target group may be added later; it is looked up when
    // the encoder walks the chain. An empty name ends the chain.
    rolloverGroup_ = groupName;
}

WMEncSourceGroup &SourceGroupCollection::Add(const QString &name)
{
    for (const auto &group : groups_)
        if (group->name() == name)
            throw EncoderError(ErrorDuplicateGroup, QStringLiteral("There is already a source group \"%1\".").arg(name));
    groups_.push_back(std::make_unique<WMEncSourceGroup>(name));
    return *groups_.back();
}

WMEncSourceGroup &SourceGroupCollection::Item(const QString &name)
{
    for (const auto &group : groups_)
        if (group->name() == name)
            return *group;
    throw EncoderError(ErrorNoSuchGroup, QStringLiteral("There is no source group \"%1\".").arg(name));
}
