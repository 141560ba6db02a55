#include "join_request.h"

#include "built_in_profiles.h"
#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "local_file_name.h"
#include "output_profile.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

// The profile a re-encoding join writes with: looked up or read, and of the list's kind.
OutputProfile ChosenProfile(const ProfileChoice &choice, bool video)
{
    OutputProfile profile;
    if (choice.kind == ProfileChoice::Kind::File) {
        profile = OutputProfile::FromFile(choice.name);
    } else {
        const OutputProfile *builtIn = BuiltInProfiles::Find(choice.name);
        if (!builtIn)
            throw EncoderError(ErrorNoProfile, QCoreApplication::translate("JoinRequest", "The output profile \"%1\" does not exist.").arg(choice.name));
        profile = *builtIn;
    }
    // Its kind is in its settings, whatever its name says.
    if (video && !profile.hasVideo())
        throw EncoderError(ErrorProfileMismatch,
                           QCoreApplication::translate("JoinRequest", "The profile \"%1\" has no video; a WMV list is joined with a video profile.").arg(profile.name()));
    if (!video && profile.hasVideo())
        throw EncoderError(ErrorProfileMismatch,
                           QCoreApplication::translate("JoinRequest", "The profile \"%1\" is a video profile; a WMA list is joined with an audio profile.").arg(profile.name()));
    try {
        // The ASF profiles, which .prx files can make, are held against what the ASF encoders
        // take; the other built-in profiles are written as they are.
        if (profile.settings().asf())
            CheckProfileSettings(profile.settings());
    } catch (const EncoderError &error) {
        throw EncoderError(error.number(), QCoreApplication::translate("JoinRequest", "The profile \"%1\": %2").arg(profile.name(), error.description()));
    }
    return profile;
}

} // namespace

JoinPlan MakeJoinPlan(const JoinRequest &request)
{
    JoinPlan plan;
    if (request.items.isEmpty())
        throw EncoderError(ErrorNoSources, QCoreApplication::translate("JoinRequest", "There is nothing to join."));
    for (int i = 0; i < request.items.size(); ++i) {
        const QString &path = request.items.at(i);
        if (path.isEmpty())
            throw EncoderError(ErrorNoSources, QCoreApplication::translate("JoinRequest", "Item %1 of the list names no file.").arg(i + 1)).aboutItem(i);
        JoinItem item;
        item.path = path;
        item.chapterTitle = QFileInfo(path).completeBaseName();
        plan.items.push_back(item);
    }

    const bool video = request.listType == ListType::Video;
    plan.keepOriginalStreams = request.profile.kind == ProfileChoice::Kind::OriginalStreams;
    if (plan.keepOriginalStreams)
        plan.settings.hasVideo = video; // the rest of the settings is the files' own
    else
        plan.settings = ChosenProfile(request.profile, video).settings();

    plan.outputPath = request.outputPath;
    if (plan.outputPath.isEmpty())
        throw EncoderError(ErrorNoOutputFile, QCoreApplication::translate("JoinRequest", "No output file is set."));
    if (const std::optional<QString> refusal = WriteTargetRefusal(plan.outputPath))
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    plan.replaceExisting = request.replaceExisting;
    if (!plan.replaceExisting && LocalPathExists(plan.outputPath))
        throw EncoderError(ErrorOutputExists, QCoreApplication::translate("JoinRequest", "The output file \"%1\" exists already.").arg(plan.outputPath));
    // The finished output takes the place of its name's file, so it must not be one still to be read.
    if (const int i = IndexOfSameLocalFile(request.items, plan.outputPath); i >= 0)
        throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("JoinRequest", "The output file \"%1\" is one of the files to join.").arg(plan.outputPath))
            .aboutItem(i);

    plan.tags = request.tags;
    plan.encodingThreads = std::max(0, request.encodingThreads);
    plan.skipDamaged = request.skipDamaged;
    // Copied packets cannot be made louder or softer.
    if (request.loudness.on() && plan.keepOriginalStreams)
        throw EncoderError(ErrorLoudnessNotOffered,
                           QCoreApplication::translate("JoinRequest", "The loudness cannot be evened out when the files' own streams are kept: that needs re-encoding."));
    plan.loudness = request.loudness;
    return plan;
}
