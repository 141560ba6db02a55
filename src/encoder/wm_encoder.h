#pragma once
// Public face of the join engine. The join window and splicewell-join use only this.
// Every failing operation throws EncoderError (a number and a description).
#include "encoder_error.h"
#include "join_plan.h"
#include "wm_enc_profile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class JoinRun; // the worker, private to the engine

// Built-in profiles, in a fixed order.
class ProfileCollection
{
public:
    ProfileCollection();
    int Count() const;
    // 0-based; throws EncoderError for an index out of range.
    const WMEncProfile &Item(int index) const;

private:
    std::vector<WMEncProfile> profiles_;
};

enum class SourceType { Audio = 1, Video = 2 };

class WMEncSource
{
public:
    explicit WMEncSource(SourceType type) : type_(type) {}
    void SetInput(const QString &path, const QString &scheme = {}, const QString &streamName = {});
    SourceType type() const { return type_; }
    QString input() const { return input_; }

private:
    SourceType type_;
    QString input_;
};

class WMEncSourceGroup
{
public:
    explicit WMEncSourceGroup(const QString &name) : name_(name) {}
    QString name() const { return name_; }
    // type 1 audio, 2 video; throws for another number or a second source of the same type.
    WMEncSource &AddSource(int type);
    void SetProfile(const WMEncProfile &profile);
    bool hasProfile() const { return hasProfile_; }
    const WMEncProfile &profile() const { return profile_; }
    // time -1: at the end of the source, go on with the named group.
    void SetAutoRollover(int time, const QString &groupName);
    QString rolloverGroup() const { return rolloverGroup_; }
    const std::vector<std::unique_ptr<WMEncSource>> &sources() const { return sources_; }

private:
    QString name_;
    std::vector<std::unique_ptr<WMEncSource>> sources_;
    WMEncProfile profile_;
    bool hasProfile_ = false;
    QString rolloverGroup_;
};

class SourceGroupCollection
{
public:
    // Throws when a group of that name exists already.
    WMEncSourceGroup &Add(const QString &name);
    // Throws when no group has that name.
    WMEncSourceGroup &Item(const QString &name);
    int Count() const { return static_cast<int>(groups_.size()); }
    const std::vector<std::unique_ptr<WMEncSourceGroup>> &groups() const { return groups_; }

private:
    std::vector<std::unique_ptr<WMEncSourceGroup>> groups_;
};

class WMEncFile
{
public:
    QString LocalFileName() const { return localFileName_; }
    void SetLocalFileName(const QString &path) { localFileName_ = path; }
    // Whether the finished output may take the place of a file of its name (by default it may).
    // When not, a file there, even one that appears during the join, fails the join instead.
    bool ReplaceExisting() const { return replaceExisting_; }
    void SetReplaceExisting(bool replace) { replaceExisting_ = replace; }

private:
    QString localFileName_;
    bool replaceExisting_ = true;
};

// What the output's header says of it. Empty texts are filled when the join is prepared: the
// title with the output's name, the author with the artist every joined file names, if they
// all name the same one.
class WMEncDisplayInfo
{
public:
    QString Title() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }
    QString Author() const { return author_; }
    void SetAuthor(const QString &author) { author_ = author; }

private:
    QString title_;
    QString author_;
};

// Further header attributes by their ASF names ("WM/AlbumTitle", "WM/Genre", "WM/Year", ...).
// WM/AlbumTitle, WM/Genre and WM/Year, when not set here, are taken from the joined files when
// they all agree on them.
class WMEncAttributes
{
public:
    // A second value for the same name replaces the first.
    void Add(const QString &name, const QString &value);
    int Count() const { return int(items_.size()); }
    void RemoveAll() { items_.clear(); }
    const std::vector<std::pair<QString, QString>> &items() const { return items_; }

private:
    std::vector<std::pair<QString, QString>> items_;
};

// While Start checks the files on its worker: how many of them it has opened so far.
struct WMEncCheckProgress
{
    bool checking = false;
    int checked = 0;
    int total = 0;
};

// Ten times each figure is kilobytes and seconds written so far.
class WMEncFileArchiveStats
{
public:
    double FileSize() const { return fileSize_; }
    double FileDuration() const { return fileDuration_; }
    double fileSize_ = 0;
    double fileDuration_ = 0;
};

class WMEncStatistics
{
public:
    WMEncFileArchiveStats FileArchiveStats() const { return stats_; }
    WMEncFileArchiveStats stats_;
};

enum EncoderState { StateStarting = 1, StateRunning = 2, StatePaused = 3, StateStopping = 4, StateStopped = 5 };

class WMEncoder : public QObject
{
    Q_OBJECT
public:
    explicit WMEncoder(QObject *parent = nullptr);
    ~WMEncoder() override; // stops a running join and waits for the worker

    ProfileCollection &GetProfileCollection() { return profiles_; }
    SourceGroupCollection &GetSourceGroupCollection() { return groups_; }
    WMEncFile &File() { return file_; }
    WMEncDisplayInfo &DisplayInfo() { return displayInfo_; }
    WMEncAttributes &Attributes() { return attributes_; }
    // Encoders working side by side in a join; 0 (the default): one for each core. The output
    // is the same whatever the number.
    void SetEncodingThreads(int threads) { encodingThreads_ = std::max(0, threads); }
    int EncodingThreads() const { return encodingThreads_; }
    // Whether a damaged file is joined as far as it can be read (the loss is among the
    // warnings) rather than failing the join when it yields nothing or much less than it says
    // it lasts. Off by default.
    void SetSkipDamaged(bool skip) { skipDamaged_ = skip; }

    // Whether the join keeps the files' own streams: their packets are copied into the output,
    // nothing is decoded or re-encoded, no profile is needed, and every file must fit the first
    // (see LosslessJoinCheck; a file that does not fails the join with ErrorNotLossless and the
    // reason). Otherwise (the default) every file is re-encoded with its group's profile. The
    // source groups, output file, tags and every operation below work the same either way.
    bool KeepOriginalStreams() const { return keepOriginalStreams_; }
    void SetKeepOriginalStreams(bool keep) { keepOriginalStreams_ = keep; }

    // Opens and probes every source in rollover order and the profile, checks that they fit
    // together, and creates the output (a hidden file beside the named one until the join is
    // complete). Throws EncoderError naming the file and the reason.
    void PrepareToEncode(bool prepare = true);
    // Starts the worker and returns at once; reports StateRunning, then StateStopped when the
    // output is in place or, after a failure or Stop, removed. When PrepareToEncode was not
    // called, the object model is checked here (throwing EncoderError) and the files are opened
    // and probed on the worker, as CheckProgress shows; a file that fails there fails the run.
    void Start();
    // StateRunning while the worker runs, StateStopped otherwise.
    int RunState() const;
    // Ends the work within milliseconds, also while the files are being checked. When it
    // returns, nothing of the unfinished output is left and a file of its name is untouched;
    // StateStopped is on its way.
    void Stop();
    WMEncStatistics Statistics() const;
    WMEncCheckProgress CheckProgress() const;

    // After state 5: whether the run failed, and why. A failed run never looks finished and
    // leaves no output.
    bool hasError() const;
    EncoderError lastError() const;
    // Whether the output is in place, complete: after a run that succeeded, and also when Stop
    // came as the output was taking its name.
    bool outputCompleted() const;
    // Whether that failure came while the files were checked and the output made, before
    // anything was encoded.
    bool errorWhilePreparing() const;
    // What the run skipped and the user should know ("3 damaged packets in 'x.mp3' were
    // skipped"), one sentence each.
    QStringList warnings() const;
    // The summed length in seconds of every source, known once they are checked.
    double inputDurationSeconds() const;

signals:
    // Delivered on the thread that owns the encoder; 5 once it has stopped.
    void OnStateChange(int enumState);

private:
    // The object model as a plan, checked. Throws EncoderError.
    JoinPlan plan();
    // A run of the plan, re-encoding or copying as set.
    std::unique_ptr<JoinRun> makeRun(JoinPlan plan) const;

    ProfileCollection profiles_;
    SourceGroupCollection groups_;
    WMEncFile file_;
    WMEncDisplayInfo displayInfo_;
    WMEncAttributes attributes_;
    int encodingThreads_ = 0;
    bool keepOriginalStreams_ = false;
    bool skipDamaged_ = false;
    std::unique_ptr<JoinRun> run_;
};
