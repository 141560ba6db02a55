#pragma once
#include "join_plan.h"
#include "join_run.h"
#include "lossless_join_copier.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class OutputFile;

// One lossless join: the files' packets copied into the output, nothing decoded or encoded.
// prepare() checks every file against the first (the reason names the file that does not fit)
// and creates the output beside its target; one worker thread then copies. The output, its tags
// and its place are those of a re-encoding join: title the output's name, the artist, album,
// genre and year the files share, and the target replaced only once the copy is complete.
class LosslessJoinRun : public JoinRun
{
public:
    // plan.settings.hasVideo says whether it is a WMV list; the rest of the settings is unused.
    explicit LosslessJoinRun(JoinPlan plan);
    // Stops and waits for the worker; removes an output that was never completed.
    ~LosslessJoinRun() override;
    LosslessJoinRun(const LosslessJoinRun &) = delete;
    LosslessJoinRun &operator=(const LosslessJoinRun &) = delete;

    void prepare() override;
    void start(std::function<void()> onStopped) override;
    void stop() override;
    bool started() const override { return started_; }
    bool running() const override { return running_.load(); }

    bool checking() const override { return started_ && !prepared_.load() && running_.load(); }
    int checkedFiles() const override { return checked_.load(); }
    int fileCount() const override { return int(plan_.items.size()); }
    double inputSeconds() const override { return inputSeconds_.load(); }

    int64_t bytesWritten() const override { return copier_.bytesWritten(); }
    double secondsWritten() const override { return copier_.secondsWritten(); }
    std::optional<EncoderError> error() const override;
    bool failedWhilePreparing() const override { return failedWhilePreparing_.load(); }
    QStringList warnings() const override;

private:
    void work();
    void fail(const EncoderError &error);
    // Completes the output and puts it in place, or removes it.
    void conclude();

    JoinPlan plan_;
    std::unique_ptr<OutputFile> output_; // declared before the copier, which writes into it
    LosslessJoinCopier copier_;
    std::thread worker_;
    std::function<void()> onStopped_;
    bool started_ = false;
    std::atomic<bool> prepared_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> checked_{0};
    std::atomic<double> inputSeconds_{0};
    std::atomic<bool> failedWhilePreparing_{false};
    std::mutex concludeMutex_; // a stop and the output's completion never cross
    mutable std::mutex errorMutex_;
    std::optional<EncoderError> error_;
    QStringList warnings_;
};
