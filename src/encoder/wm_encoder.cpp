/*
 * Turns the source groups, profile, output file and tags into one JoinPlan and carries it out as a
 * JoinRun on a worker thread. PrepareToEncode, and Start when no prepared run is waiting, go
 * through plan(), which throws at the first thing that does not fit, and makeRun(), which picks
 * copying or re-encoding. run_ holds the latest run, and the state, statistics and error queries
 * read from it, giving neutral values when there is none. State changes are posted to the
 * encoder's own thread, so they arrive only through its event loop.
 */
#include "wm_encoder.h"

#include "local_file_name.h"

#include "encoder_capabilities.h"
#include "encoder_run.h"
#include "lossless_join_run.h"
#include "write_target.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QFileInfo>
#include <QtGlobal>
#include <QMetaObject>
#include <cmath>
#include <mutex>
#include <set>

namespace {

// Video fields count only when both have video. Frame rates are compared by cross-multiplying, so
// 30000/1001 equals 60000/2002 (both products are 60,060,000); the 64-bit casts keep large terms
// from overflowing.
bool SameSettings(const ProfileSettings &a, const ProfileSettings &b)
{
    if (a.audioCodec != b.audioCodec || a.audioBitRate != b.audioBitRate || a.sampleRate != b.sampleRate
        || a.channels != b.channels || a.hasVideo != b.hasVideo)
        return false;
    return !a.hasVideo
        || (a.videoCodec == b.videoCodec && a.videoBitRate == b.videoBitRate && a.width == b.width && a.height == b.height
            && int64_t(a.frameRateNumerator) * b.frameRateDenominator == int64_t(b.frameRateNumerator) * a.frameRateDenominator);
}

// Null when the group has no source of that type. AddSource refuses a second of the same type, so
// the first match is the only one. The group keeps ownership.
const WMEncSource *FindSource(const WMEncSourceGroup &group, SourceType type)
{
    for (const auto &source : group.sources())
        if (source->type() == type)
            return source.get();
    return nullptr;
}

// A re-encoding join: every group has a profile, the first group's, that fits its sources.
void FitProfile(const WMEncSourceGroup &group, bool hasVideo, const WMEncSourceGroup &first, JoinPlan &plan)
{
    if (!group.hasProfile())
        throw EncoderError(ErrorNoProfile, QStringLiteral("The source group \"%1\" has no profile.").arg(group.name()));
    const ProfileSettings &settings = group.profile().settings();
    // Identity is tested by address. The first group fills plan.settings and the later ones are
    // compared with it, so the first must be handled before them, as the chain order in plan()
    // ensures.
    if (&group == &first)
        plan.settings = settings;
    else if (!SameSettings(settings, plan.settings))
        throw EncoderError(ErrorProfileMismatch,
                           QStringLiteral("The source group \"%1\" has another profile than \"%2\"; one output file takes one profile.")
                               .arg(group.name(), first.name()));
    if (hasVideo && !settings.hasVideo)
        throw EncoderError(ErrorProfileMismatch,
                           QStringLiteral("The profile \"%1\" has no video, but the source group \"%2\" has a video source.")
                               .arg(group.profile().Name(), group.name()));
    if (!hasVideo && settings.hasVideo)
        throw EncoderError(ErrorProfileMismatch,
                           QStringLiteral("The profile \"%1\" is a video profile, but the source group \"%2\" has no video source.")
                               .arg(group.profile().Name(), group.name()));
}

// A lossless join: no profile; the output has the files' own streams, so every group has the
// first group's kinds of sources (a video source in a WMV list).
void FitStreams(const WMEncSourceGroup &group, bool hasVideo, const WMEncSourceGroup &first, JoinPlan &plan)
{
    // Only hasVideo is set in this mode; the other settings keep their defaults, which is why
    // plan() skips the profile check for it.
    if (&group == &first)
        plan.settings.hasVideo = hasVideo;
    else if (hasVideo != plan.settings.hasVideo)
        throw EncoderError(ErrorNoSources,
                           QStringLiteral("The source group \"%1\" %2, but \"%3\" %4; the files' own streams are copied "
                                          "into one output.")
                               .arg(group.name(), hasVideo ? QStringLiteral("has a video source") : QStringLiteral("has no video source"),
                                    first.name(), hasVideo ? QStringLiteral("has none") : QStringLiteral("has one")));
}

// The groups in encoding order: the first group, then each rollover in turn.
std::vector<const WMEncSourceGroup *> RolloverChain(SourceGroupCollection &groups)
{
    if (groups.Count() == 0)
        throw EncoderError(ErrorNoSources, QStringLiteral("There is nothing to encode: the encoder has no source groups."));
    std::vector<const WMEncSourceGroup *> chain;
    // Names already visited. With A to B to A, the second A fails to insert and throws; without
    // this the loop would never end.
    std::set<QString> seen;
    const WMEncSourceGroup *group = groups.groups().front().get();
    while (group) {
        if (!seen.insert(group->name()).second)
            throw EncoderError(ErrorBadRollover,
                               QStringLiteral("The rollover of the source groups comes back to \"%1\".").arg(group->name()));
        chain.push_back(group);
        // Item throws for a name that no group has. Groups that no rollover leads to are not part
        // of the join.
        group = group->rolloverGroup().isEmpty() ? nullptr : &groups.Item(group->rolloverGroup());
    }
    return chain;
}

} // namespace

WMEncoder::WMEncoder(QObject *parent) : QObject(parent)
{
    // The engine reports its own errors; FFmpeg's log lines would only repeat them, out of
    // context. SPLICEWELL_FFMPEG_LOG keeps them for diagnosis.
    static std::once_flag quiet;
    // The log level belongs to the whole process, so it is set once, and the variable is read only
    // when the first encoder is made.
    std::call_once(quiet, [] {
        if (qEnvironmentVariableIsEmpty("SPLICEWELL_FFMPEG_LOG"))
            av_log_set_level(AV_LOG_QUIET);
    });
}

WMEncoder::~WMEncoder()
{
    // The run goes first, while the QObject that its callback posts to still exists.
    run_.reset();
}

// Builds a fresh plan from the present state of the object model, so later changes to the model do
// not reach a run already made from it. The files' contents are not looked at here.
JoinPlan WMEncoder::plan()
{
    JoinPlan plan;
    plan.encodingThreads = encodingThreads_;
    plan.skipDamaged = skipDamaged_;
    const std::vector<const WMEncSourceGroup *> chain = RolloverChain(groups_);
    for (const WMEncSourceGroup *group : chain) {
        if (group->sources().empty())
            throw EncoderError(ErrorNoSources, QStringLiteral("The source group \"%1\" has no source.").arg(group->name()));
        const bool hasVideo = FindSource(*group, SourceType::Video) != nullptr;
        if (keepOriginalStreams_)
            FitStreams(*group, hasVideo, *chain.front(), plan);
        else
            FitProfile(*group, hasVideo, *chain.front(), plan);
        const WMEncSource *audio = FindSource(*group, SourceType::Audio);
        const WMEncSource *video = FindSource(*group, SourceType::Video);
        QString input;
        // A null entry is a missing source. The group has at least one, so input is set after the
        // loop. The paths are compared as text, so two spellings of one file count as different.
        for (const WMEncSource *source : {audio, video}) {
            if (!source)
                continue;
            if (source->input().isEmpty())
                throw EncoderError(ErrorNoSources,
                                   QStringLiteral("A source of the source group \"%1\" has no input file.").arg(group->name()));
            if (!input.isEmpty() && source->input() != input)
                throw EncoderError(ErrorNoSources,
                                   QStringLiteral("The audio and video sources of the source group \"%1\" read different files.")
                                       .arg(group->name()));
            input = source->input();
        }
        JoinItem item;
        item.path = input;
        item.groupName = group->name();
        // Only the last suffix goes: "01.intro.mp3" becomes "01.intro".
        item.chapterTitle = QFileInfo(input).completeBaseName();
        plan.items.push_back(item);
    }
    if (!keepOriginalStreams_) {
        try {
            CheckProfileSettings(plan.settings);
        } catch (const EncoderError &error) {
            // Keeps the error number and adds the profile's name. The first group's name serves,
            // since plan.settings came from its profile.
            throw EncoderError(error.number(),
                               QStringLiteral("The profile \"%1\": %2").arg(chain.front()->profile().Name(), error.description()));
        }
    }
    plan.outputPath = file_.LocalFileName();
    if (plan.outputPath.isEmpty())
        throw EncoderError(ErrorNoOutputFile, QStringLiteral("No output file is set."));
    if (const std::optional<QString> refusal = WriteTargetRefusal(plan.outputPath))
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    // Passed on in the plan as well, because a file of that name can still appear after the check
    // below.
    plan.replaceExisting = file_.ReplaceExisting();
    if (!plan.replaceExisting && LocalPathExists(plan.outputPath))
        throw EncoderError(ErrorOutputExists, QStringLiteral("The output file \"%1\" exists already.").arg(plan.outputPath));

    // The finished output takes the place of its name's file, so it must not be one still to be read.
    for (const JoinItem &item : plan.items)
        if (SameLocalFile(item.path, plan.outputPath))
            throw EncoderError(ErrorOutputFailed,
                               QStringLiteral("The output file \"%1\" is one of the files to join.").arg(plan.outputPath));

    plan.tags.title = displayInfo_.Title();
    plan.tags.artist = displayInfo_.Author();
    // Names match in any case, as in WMEncAttributes::Add, so each tag is set at most once. A tag
    // not found stays empty in the plan.
    for (const auto &[name, value] : attributes_.items()) {
        if (name.compare(QLatin1String("WM/AlbumTitle"), Qt::CaseInsensitive) == 0)
            plan.tags.album = value;
        else if (name.compare(QLatin1String("WM/Genre"), Qt::CaseInsensitive) == 0)
            plan.tags.genre = value;
        else if (name.compare(QLatin1String("WM/Year"), Qt::CaseInsensitive) == 0)
            plan.tags.year = value;
    }
    return plan;
}

// The plan must have been made under the same keepOriginalStreams_ setting, since a copying plan
// carries no codec settings.
std::unique_ptr<JoinRun> WMEncoder::makeRun(JoinPlan plan) const
{
    if (keepOriginalStreams_)
        return std::make_unique<LosslessJoinRun>(std::move(plan));
    return std::make_unique<EncoderRun>(std::move(plan));
}

void WMEncoder::PrepareToEncode(bool prepare)
{
    if (!prepare)
        return;
    if (RunState() == StateRunning)
        throw EncoderError(ErrorBadState, QStringLiteral("The encoder is running; stop it first."));
    // The earlier run goes before the new one is made, so that what it created is out of the way.
    run_.reset();
    std::unique_ptr<JoinRun> run = makeRun(plan());
    run->prepare();
    // Kept only once prepare() has returned. If plan() or prepare() throws, run_ stays empty, so
    // the failure reaches the caller only as the exception and hasError() is false.
    run_ = std::move(run);
}

void WMEncoder::Start()
{
    if (RunState() == StateRunning)
        throw EncoderError(ErrorBadState, QStringLiteral("The encoder is running already."));
    // A prepared run is used as it is, with the plan it was prepared from; one that was started
    // before is replaced. If plan() throws, no state change is posted.
    if (!run_ || run_->started()) {
        run_.reset();
        run_ = makeRun(plan()); // the files are checked on the worker
    }
    // Posted before the worker starts, so StateRunning is delivered ahead of StateStopped even if
    // the run ends at once.
    QMetaObject::invokeMethod(this, [this] { emit OnStateChange(StateRunning); }, Qt::QueuedConnection);
    // The callback runs on the worker thread; the destructor waits for that thread, so this is
    // alive, and a notice still queued when the encoder goes is dropped with it.
    run_->start([this] {
        QMetaObject::invokeMethod(this, [this] { emit OnStateChange(StateStopped); }, Qt::QueuedConnection);
    });
}

int WMEncoder::RunState() const
{
    return run_ && run_->running() ? StateRunning : StateStopped;
}

// A started run is kept, so its warnings, error and figures can still be read. A run that was only
// prepared is dropped, and no state change is reported for it.
void WMEncoder::Stop()
{
    if (!run_)
        return;
    if (run_->started())
        run_->stop();
    else
        run_.reset(); // prepared only: remove what it made
}

WMEncStatistics WMEncoder::Statistics() const
{
    WMEncStatistics statistics;
    if (run_) {
        // Fixed point with four decimals, as the figures always were.
        const auto fixed = [](double value) { return std::round(value * 10000.0) / 10000.0; };
        // 1,048,576 bytes are 1024 kilobytes and give 102.4; 12.3456 seconds give 1.2346 below.
        statistics.stats_.fileSize_ = fixed(double(run_->bytesWritten()) / 1024.0 / 10.0);
        statistics.stats_.fileDuration_ = fixed(run_->secondsWritten() / 10.0);
    }
    return statistics;
}

WMEncCheckProgress WMEncoder::CheckProgress() const
{
    WMEncCheckProgress progress;
    if (run_) {
        // Three separate reads while the worker may be moving on, so they need not describe the
        // same instant.
        progress.checking = run_->checking();
        progress.checked = run_->checkedFiles();
        progress.total = run_->fileCount();
    }
    return progress;
}

bool WMEncoder::outputCompleted() const
{
    return run_ && run_->completed();
}

bool WMEncoder::hasError() const
{
    return run_ && run_->error().has_value();
}

// Without a run or an error this returns a default EncoderError, so ask hasError() to tell whether
// there was a failure.
EncoderError WMEncoder::lastError() const
{
    if (!run_)
        return {};
    return run_->error().value_or(EncoderError());
}

bool WMEncoder::errorWhilePreparing() const
{
    return run_ && run_->error().has_value() && run_->failedWhilePreparing();
}

QStringList WMEncoder::warnings() const
{
    // An empty list before any run, and again once a new run replaces the old one, until that one
    // has warnings.
    return run_ ? run_->warnings() : QStringList();
}

double WMEncoder::inputDurationSeconds() const
{
    return run_ ? run_->inputSeconds() : 0;
}

// The first spelling and position stay: adding "WM/Year" as 1999 and then "wm/year" as 2001 leaves
// one item, "WM/Year" with 2001.
void WMEncAttributes::Add(const QString &name, const QString &value)
{
    for (auto &item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    items_.emplace_back(name, value);
}
