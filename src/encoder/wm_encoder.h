#pragma once
// Public face of the join engine. The join window and splicewell-join use only this.
// Every failing operation throws EncoderError (a number and a description).
#include "encoder_error.h"
#include "wm_enc_profile.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class EncoderRun; // the worker, private to the engine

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

private:
    QString localFileName_;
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

    // Opens and probes every source in rollover order and the profile, checks that they fit
    // together, and creates the output file. Throws EncoderError naming the file and the reason.
    void PrepareToEncode(bool prepare = true);
    // Starts the worker and returns at once (preparing first when that was not done); reports
    // StateRunning, then StateStopped when the output is complete and released.
    void Start();
    // StateRunning while the worker runs, StateStopped otherwise.
    int RunState() const;
    // Ends the work within milliseconds; when it returns the output file is closed and released
    // (completed up to where the join got) and StateStopped is on its way. Before Start, it
    // removes the output file PrepareToEncode made.
    void Stop();
    WMEncStatistics Statistics() const;

    // After state 5: whether the run failed, and why. A failed run never looks finished; its
    // partial output is left for the caller to delete.
    bool hasError() const;
    EncoderError lastError() const;
    // The summed length in seconds of every source, as measured by PrepareToEncode.
    double inputDurationSeconds() const;

signals:
    // Delivered on the thread that owns the encoder; 5 once it has stopped.
    void OnStateChange(int enumState);

private:
    ProfileCollection profiles_;
    SourceGroupCollection groups_;
    WMEncFile file_;
    double inputSeconds_ = 0;
    std::unique_ptr<EncoderRun> run_;
};
