#include "join_request.h"

#include "built_in_profiles.h"
#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "local_file_name.h"
#include "lossless_join_check.h"
#include "output_name.h"
#include "output_profile.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <optional>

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

// What kind of file the join writes, as its name must say; nothing for a copy whose first file
// cannot be copied at all (its check says why, which tells more than a word on the name).
std::optional<OutputKind> KindWritten(const JoinRequest &request, const JoinPlan &plan)
{
    if (plan.keepOriginalStreams) {
        const QString container = !request.copyContainer.isEmpty()
            ? request.copyContainer
            : LosslessJoinCheck::OutputContainerOf(request.items.constFirst(), request.listType == ListType::Video);
        if (container.isEmpty())
            return std::nullopt;
        return OutputKind::ForCopy(container, request.listType);
    }
    // Windows Media profiles (and every .prx profile) write ASF.
    return OutputKind::ForProfile(&plan.settings, request.listType);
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
    QString profileName;
    if (plan.keepOriginalStreams) {
        plan.settings.hasVideo = video; // the rest of the settings is the files' own
    } else {
        const OutputProfile profile = ChosenProfile(request.profile, video);
        plan.settings = profile.settings();
        profileName = BuiltInProfiles::ShortName(profile.name());
    }

    plan.outputPath = request.outputPath;
    if (plan.outputPath.isEmpty())
        throw EncoderError(ErrorNoOutputFile, QCoreApplication::translate("JoinRequest", "No output file is set."));
    // A folder, a device or a pipe is never written, whatever extension it would get.
    if (const std::optional<QString> refusal = WriteTargetRefusal(plan.outputPath))
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    // The name says what is written: the extension is added where there is none, and one that
    // names another kind of file is refused unless the user keeps it.
    const std::optional<OutputKind> kind = KindWritten(request, plan);
    const OutputName fitted = kind ? FitOutputName(plan.outputPath, *kind) : OutputName{plan.outputPath, false, std::nullopt};
    plan.outputPath = fitted.path;
    plan.outputExtensionAdded = fitted.extensionAdded;
    if (const std::optional<QString> refusal = plan.outputExtensionAdded ? WriteTargetRefusal(plan.outputPath) : std::nullopt)
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    // The finished output takes the place of its name's file, so it must not be one still to be read.
    if (const int i = IndexOfSameLocalFile(request.items, plan.outputPath); i >= 0)
        throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("JoinRequest", "The output file \"%1\" is one of the files to join.").arg(plan.outputPath))
            .aboutItem(i);
    if (fitted.otherExtension && !request.keepOutputExtension)
        throw EncoderError(ErrorOutputExtension,
                           QCoreApplication::translate("JoinRequest", "The output file \"%1\": %2.")
                               .arg(plan.outputPath, OutputNameRefusal(*kind, *fitted.otherExtension, request.listType, profileName)));
    plan.replaceExisting = request.replaceExisting;
    if (!plan.replaceExisting && LocalPathExists(plan.outputPath))
        throw EncoderError(ErrorOutputExists, QCoreApplication::translate("JoinRequest", "The output file \"%1\" exists already.").arg(plan.outputPath));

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
