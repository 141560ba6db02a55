#pragma once
#include "container_writer.h"
#include "ffmpeg_handles.h"
#include "aac_frame_layout.h"
#include "flac_stream_join.h"
#include "join_warning.h"
#include "lossless_join_format.h"
#include "lossless_join_job.h"
#include "lossless_join_verdict.h"
#include "media_tags.h"
#include "shared_tags.h"

#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class LosslessJoinInput;
class LosslessJoinReader;
struct LosslessJoinSource;

// A lossless join: one ASF file (or MP3 or FLAC file, see lossless_join_format.h) whose packets are the
// files' own packets, in list order, with
// the time stamps running on from file to file, a marker (chapter) at each file's start named
// after it, the header's duration and bit rate of the whole, the given tags, and the seek index
// the ASF writer makes from the video's key frames.
//
// Each file starts where the one before ended: for audio, at the end of its last WMA frame,
// counted in frames so that the time stamps stay with the decoded samples however many files
// there are; a video file that has audio ends where its audio ends (its last picture stays up
// until the next file's first one), one without audio at the end of its last picture. Within a
// file audio and video keep their own offset to each other.
//
// Use, like the re-encoding writer: construct, checkInputs() (opens and checks every file),
// open() (the header, through an AVIOContext the copier does not own: an OutputFile's), run()
// on a worker thread, then finish() (complete the media, also after a stop) or abandon() (after
// a failure); the owner of the AVIOContext then keeps or removes the file. The statistics may be
// read from any thread meanwhile.
class LosslessJoinCopier
{
public:
    // bytes written so far and seconds of output written so far; called on run()'s thread after
    // every packet
    using Progress = std::function<void(int64_t bytes, double seconds)>;
    // files checked so far, of total; called after each file
    using CheckProgress = std::function<void(int checked, int total)>;

    // Throws EncoderError when the job has no files.
    explicit LosslessJoinCopier(LosslessJoinJob job);
    ~LosslessJoinCopier();
    LosslessJoinCopier(const LosslessJoinCopier &) = delete;
    LosslessJoinCopier &operator=(const LosslessJoinCopier &) = delete;

    // Opens every file and checks it against the first (the rule in lossless_join_format.h),
    // gathering the files' lengths and the tags they agree on. Throws EncoderError, said of the
    // file it is about: the file's own
    // reason ("t7.wma: 96 kbps, the first item has 128 kbps") with ErrorNotLossless, or why a file
    // cannot be opened. Returns false, unfinished, when stopRequested turns true (checked before
    // each file).
    bool checkInputs(const std::atomic<bool> &stopRequested, const CheckProgress &progress = {});
    // What every file agrees on (artist, album, genre, year), once checked.
    const SharedTags &sharedTags() const { return sharedTags_; }

    // After checkInputs(): sets up the output's streams with the first file's parameters, a marker
    // per file and the given tags, and writes the header through io. Throws EncoderError.
    // writtenPath is the file io writes, for a muxer that reads back what it wrote (the MP4
    // muxer moving its index to the front).
    void open(AVIOContext *io, const MediaTags &tags, const QString &writtenPath = QString());

    // Set before run().
    void setProgressHandler(Progress handler) { progress_ = std::move(handler); }

    // Copies the files' packets into the output; call it once. Returns when every file is
    // copied, or within a packet once stopRequested is true. The files are read on a thread of
    // their own, a bounded stretch ahead. Throws EncoderError naming the
    // file: one that cannot be read, one that changed since the check, one whose start does not
    // decode after the end of the file before it (ErrorLosslessSeam), or a failed write.
    void run(const std::atomic<bool> &stopRequested);
    // Completes the media up to where run() got: index, header with the final duration and bit
    // rate, markers (those of files never reached sit at the end), and flushes it. Throws
    // EncoderError.
    void finish();
    // Lets go of the media as it is, after a failure or a stop.
    void abandon();

    // What run() left out ("2 damaged packets in 'x.wma' were skipped"), one warning per file;
    // read it on run()'s thread once run() has returned.
    QList<JoinWarning> damageReport() const;

    int64_t bytesWritten() const { return bytesWritten_.load(std::memory_order_relaxed); }
    double secondsWritten() const { return secondsWritten_.load(std::memory_order_relaxed); }
    // The files' summed length as their headers give it, once checked; for a progress bar's end.
    double inputSeconds() const { return inputSeconds_; }

private:
    // What one file has put into the output so far, in 100 ns units from its own start.
    struct ItemProgress {
        int64_t origin = 0;          // the file's earliest time stamp, which lands on the join
        bool audioSeen = false;
        int64_t audioStart = 0;
        int64_t audioFrames = 0;
        bool videoSeen = false;
        int64_t lastVideo = 0;
        int64_t videoDuration = 0;
        int64_t lastAudioTime = 0;   // for a packet without a time stamp
        int64_t lastVideoTime = 0;
        int damagedPackets = 0;      // audio packets left out
        int64_t audioShift = 0;      // Matroska: how much later the file's sound comes than the file before lets it
        int64_t audioLead = 0;       // today's containers: how much later the file's sound starts than its pictures
        int64_t audioEnd = 0;        // MP4: where the file's sound and pictures end
        int64_t videoEnd = 0;
    };

    void setChapters();
    void noteLoss(size_t index, const QString &fileName, double readSeconds, int damagedPackets);
    void send(AVPacket *packet, int64_t end);
    AacFrameLayout::Send sendAac();
    FlacStreamJoin::Write writeToMuxer();
    void keepOnlyOuterTrims(AVPacket *packet, size_t index) const;
    void copyItem(size_t index, LosslessJoinReader &reader, const std::atomic<bool> &stopRequested);
    void checkSeam(const LosslessJoinSource &input, const std::deque<PacketPtr> &pending) const;
    void writePacket(const LosslessJoinSource &input, AVPacket *packet, ItemProgress &item);
    int64_t itemLength(const ItemProgress &item) const;
    // Each track keeps its own clock (MP4, Matroska; else ASF's milliseconds or counted frames).
    bool ownClocks() const { return container_->clock == OutputContainer::Clock::Tracks; }

    LosslessJoinJob job_;
    LosslessJoinFormat first_;
    SharedTags sharedTags_;
    ParametersPtr audioParameters_; // the first file's, for the output's streams
    ParametersPtr videoParameters_;
    AVRational videoAspect_{0, 1};
    bool sameVideoBitRate_ = true;
    double inputSeconds_ = 0;

    std::unique_ptr<ContainerWriter> out_; // gone once finished or let go
    AVStream *audioOut_ = nullptr;
    AVStream *videoOut_ = nullptr;
    bool checked_ = false;
    const OutputContainer *container_ = &OutputContainer::Asf(); // what is written, once open
    std::unique_ptr<FlacStreamJoin> flac_; // FLAC: the files' frames as one stream
    std::unique_ptr<AacFrameLayout> aac_;  // AAC in MP4: frames laid out as decoders play them
    std::vector<LosslessItemFacts> facts_; // what the check read of each file
    CoverArt cover_;                   // the one every file carries
    AVRational videoTimeBase_{1, 1000}; // MP4: the first file's streams' clocks
    AVRational audioTimeBase_{1, 1000};
    int64_t audioWrittenEnd_ = INT64_MIN; // MP4: the end of the latest audio written (none yet)
    std::vector<int64_t> itemSamples_; // MP3, FLAC: each file's samples, counted in the check
    int64_t mp3Delay_ = 0;             // MP3: the first file's encoder delay, in samples
    Progress progress_;

    int64_t offset_ = 0;          // where the current file starts in the output, 100 ns units
    int64_t writtenEnd_ = 0;      // end of the latest packet written, 100 ns units
    size_t currentItem_ = 0; // the file being copied
    int64_t lastAudioDts_ = INT64_MIN; // output time stamps (ms) of the latest packets
    int64_t lastVideoDts_ = INT64_MIN;
    int64_t videoBytes_ = 0;
    PacketPtr muxPacket_; // the writer's reference to the packet being written
    std::deque<PacketPtr> audioTail_; // the previous file's last audio packets, for the seam trial
    QString previousFileName_;
    QList<JoinWarning> damageReport_;

    std::atomic<int64_t> bytesWritten_{0};
    std::atomic<double> secondsWritten_{0};
};
