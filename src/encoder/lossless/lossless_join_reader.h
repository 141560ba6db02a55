#pragma once
#include "encoder_error.h"
#include "ffmpeg_handles.h"
#include "file_signature.h"
#include "lossless_join_format.h"
#include "lossless_streams.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What the copier needs to know of a file while its packets arrive: fixed once the file is open,
// so it can be read on another thread than the one reading the packets.
struct LosslessJoinSource {
    QString fileName;
    LosslessJoinFormat format;
    int audioIndex = -1; // the copied streams' indexes in the packets; -1 when absent
    int videoIndex = -1;
    AVRational audioTimeBase{1, 1};
    AVRational videoTimeBase{1, 1};
    std::shared_ptr<const AVCodecParameters> audioParameters; // for trying a seam's decoding

    bool isAudio(const AVPacket &packet) const { return audioIndex >= 0 && packet.stream_index == audioIndex; }
    bool isVideo(const AVPacket &packet) const { return videoIndex >= 0 && packet.stream_index == videoIndex; }
    AVRational timeBaseOf(const AVPacket &packet) const { return isVideo(packet) ? videoTimeBase : audioTimeBase; }
};

// Reads the files of a lossless join, one after the other, on a thread of its own, a bounded
// stretch ahead of the copier that takes their packets: reading and writing each get a core.
// The copier sees the files in order, each file's packets in file order, and any failure to open
// or read a file at the point where it happened, with the file's name.
class LosslessJoinReader
{
public:
    // How many runs of packets (and file starts and ends) the reading may get ahead by.
    static constexpr size_t kDefaultAhead = 64;

    // What the check found in a file: the file as it was, and which of its packets (numbered in
    // order from 0) failed their own check.
    struct Checked {
        FileSignature signature;
        std::vector<int64_t> damagedPacketNumbers;
        std::shared_ptr<const LosslessStreams> streams; // what the check's opening found
    };

    // Starts reading the first file. Each packet is checked by its format's means (PacketCheck)
    // and marked AV_PKT_FLAG_CORRUPT when damaged; a file that is still as checked (the same
    // signature, taken when it had not just changed) has the check's answer marked instead of
    // checking (decoding) it all again.
    LosslessJoinReader(std::vector<QString> paths, bool video, size_t ahead = kDefaultAhead, std::vector<Checked> checked = {});
    // Stops the reading thread and lets go of what it read ahead.
    ~LosslessJoinReader();
    LosslessJoinReader(const LosslessJoinReader &) = delete;
    LosslessJoinReader &operator=(const LosslessJoinReader &) = delete;

    // Waits for the next file to be open and returns it; its packets follow through next().
    // Throws the EncoderError that opening it threw.
    std::shared_ptr<const LosslessJoinSource> nextFile();
    // The current file's next packet of a copied stream, false at its end (as
    // LosslessJoinInput::read). Throws the EncoderError that reading it threw.
    bool next(PacketPtr &packet);
    // Gives back a packet that next() handed out, with whatever data it still holds: the reading
    // thread, which made the data, frees it and reuses the packet. Memory made on one thread and
    // freed on another is slow to get back with the C library's allocator.
    void recycle(PacketPtr packet);

private:
    // What the reading thread hands over: a file opened, a run of its packets, its end, or the
    // failure that ended the reading.
    struct Chunk {
        std::shared_ptr<const LosslessJoinSource> opened;
        std::vector<PacketPtr> packets;
        bool end = false;
        // The engine's errors travel as copies, thrown afresh on the copier's thread, so no
        // exception object is shared between the threads; anything else as it was thrown.
        std::optional<EncoderError> error;
        std::exception_ptr failure;
        size_t bytes = 0;
    };

    void readAll();
    PacketPtr blankPacket(); // on the reading thread
    bool hand(Chunk chunk); // false once the reader is to stop
    Chunk take();

    std::vector<QString> paths_;
    std::vector<Checked> checked_; // by file, as far as known
    bool video_;
    size_t ahead_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> chunks_;
    size_t queuedBytes_ = 0;
    bool stopping_ = false;
    std::vector<PacketPtr> returned_; // given back, not yet taken by the reading thread

    // The reading thread's side: packets to read into again.
    std::vector<PacketPtr> spare_;

    // The copier's side: the run of packets being handed out.
    std::vector<PacketPtr> current_;
    size_t currentNext_ = 0;
    bool currentEnded_ = true;
    std::vector<PacketPtr> spent_; // given back since the last chunk was taken

    std::thread thread_;
};
