#include "lossless_join_reader.h"

#include "packet_check.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "lossless_join_input.h"

#include <algorithm>

namespace {

// Packets handed over at a time: few enough to keep the copier busy, many enough that the two
// threads seldom meet at the lock.
constexpr size_t kRunPackets = 64;
// How far the reading gets ahead of the copying.
constexpr size_t kMaxQueuedBytes = 16 * 1024 * 1024;

} // namespace

LosslessJoinReader::LosslessJoinReader(std::vector<QString> paths, bool video, size_t ahead, std::vector<Checked> checked)
    : paths_(std::move(paths)), checked_(std::move(checked)), video_(video), ahead_(std::max<size_t>(1, ahead))
{
    thread_ = std::thread([this] { readAll(); });
}

LosslessJoinReader::~LosslessJoinReader()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LosslessJoinReader::readAll()
{
    try {
        for (size_t index = 0; index < paths_.size(); ++index) {
            const QString &path = paths_[index];
            // The signature before the reading: a file changed from then on is checked whole again.
            const bool unchanged = index < checked_.size() && !checked_[index].signature.recentlyChanged()
                && FileSignature::Of(path) == checked_[index].signature;
            const std::vector<int64_t> *known = unchanged ? &checked_[index].damagedPacketNumbers : nullptr;
            size_t nextKnown = 0;
            int64_t packetNumber = -1;
            // A file still as checked is opened as the check found it, without probing again.
            const bool knownStreams = unchanged && checked_[index].streams;
            LosslessJoinInput input = knownStreams ? LosslessJoinInput(path, video_, *checked_[index].streams)
                                                   : LosslessJoinInput(path, video_);
            auto source = std::make_shared<LosslessJoinSource>();
            source->fileName = input.fileName();
            source->format = input.format();
            if (const AVStream *audio = input.audio()) {
                source->audioIndex = audio->index;
                source->audioTimeBase = audio->time_base;
                source->audioParameters = knownStreams && checked_[index].streams->audio ? checked_[index].streams->audio
                                                                                          : SharedCopyOf(audio->codecpar);
            }
            if (const AVStream *video = input.video()) {
                source->videoIndex = video->index;
                source->videoTimeBase = video->time_base;
            }
            // Each packet is checked here, on the reading thread, as the check did (or has the
            // check's answer when the file is as it was then); the copier leaves out what is marked.
            std::optional<PacketCheck> audioCheck;
            std::optional<PacketCheck> videoCheck;
            if (!known) {
                audioCheck.emplace(input.format(), input.audio() ? input.audio()->codecpar : nullptr, false);
                videoCheck.emplace(input.format(), input.video() ? input.video()->codecpar : nullptr, true);
            }
            Chunk opened;
            opened.opened = std::move(source);
            if (!hand(std::move(opened)))
                return;

            Chunk run;
            for (;;) {
                PacketPtr packet = blankPacket();
                if (!packet)
                    throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("LosslessJoinReader", "Reading \"%1\" failed").arg(path));
                if (!input.read(packet.get()))
                    break;
                const bool isVideo = input.video() && packet->stream_index == input.video()->index;
                ++packetNumber;
                bool damaged = false;
                if (known) {
                    damaged = nextKnown < known->size() && (*known)[nextKnown] == packetNumber;
                    if (damaged)
                        ++nextKnown;
                    // The reader's own mark of a cut-off packet costs nothing to look at again.
                    damaged = damaged || packet->size <= 0 || (packet->flags & AV_PKT_FLAG_CORRUPT);
                } else {
                    damaged = (isVideo ? *videoCheck : *audioCheck).damaged(*packet);
                }
                if (damaged)
                    packet->flags |= AV_PKT_FLAG_CORRUPT;
                run.bytes += size_t(packet->size);
                run.packets.push_back(std::move(packet));
                if (run.packets.size() >= kRunPackets) {
                    if (!hand(std::move(run)))
                        return;
                    run = Chunk();
                }
            }
            if (!run.packets.empty() && !hand(std::move(run)))
                return;
            Chunk end;
            end.end = true;
            if (!hand(std::move(end)))
                return;
        }
    } catch (const EncoderError &error) {
        Chunk failed;
        failed.error = error;
        hand(std::move(failed));
    } catch (...) {
        Chunk failed;
        failed.failure = std::current_exception();
        hand(std::move(failed));
    }
}

PacketPtr LosslessJoinReader::blankPacket()
{
    // A packet given back keeps its data until it is read into again: freed just before the next
    // read, the allocator hands the same memory straight back (a tenth less processor time than
    // freeing each batch as it arrives). What waits this way is bounded by what the queue holds.
    if (spare_.empty())
        return MakePacket();
    PacketPtr packet = std::move(spare_.back());
    spare_.pop_back();
    av_packet_unref(packet.get());
    return packet;
}

bool LosslessJoinReader::hand(Chunk chunk)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (PacketPtr &packet : returned_)
        spare_.push_back(std::move(packet));
    returned_.clear();
    // An empty queue always takes a chunk, however large its packets.
    changed_.wait(lock, [this] {
        return stopping_ || chunks_.empty() || (queuedBytes_ < kMaxQueuedBytes && chunks_.size() < ahead_);
    });
    if (stopping_)
        return false;
    queuedBytes_ += chunk.bytes;
    chunks_.push_back(std::move(chunk));
    lock.unlock();
    changed_.notify_all();
    return true;
}

LosslessJoinReader::Chunk LosslessJoinReader::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (PacketPtr &packet : spent_)
        returned_.push_back(std::move(packet));
    spent_.clear();
    changed_.wait(lock, [this] { return !chunks_.empty(); });
    Chunk chunk = std::move(chunks_.front());
    chunks_.pop_front();
    queuedBytes_ -= chunk.bytes;
    lock.unlock();
    changed_.notify_all();
    if (chunk.error)
        throw EncoderError(*chunk.error);
    if (chunk.failure)
        std::rethrow_exception(chunk.failure);
    return chunk;
}

std::shared_ptr<const LosslessJoinSource> LosslessJoinReader::nextFile()
{
    // What is left of the file before (after a stop it is not read on) is let go.
    while (!currentEnded_) {
        PacketPtr skipped;
        next(skipped);
    }
    Chunk chunk = take();
    if (!chunk.opened)
        throw EncoderError(ErrorBadState, QCoreApplication::translate("LosslessJoinReader", "The lossless join read its files out of order."));
    current_.clear();
    currentNext_ = 0;
    currentEnded_ = false;
    return chunk.opened;
}

bool LosslessJoinReader::next(PacketPtr &packet)
{
    for (;;) {
        if (currentNext_ < current_.size()) {
            packet = std::move(current_[currentNext_++]);
            return true;
        }
        if (currentEnded_)
            return false;
        Chunk chunk = take();
        current_ = std::move(chunk.packets);
        currentNext_ = 0;
        if (chunk.end)
            currentEnded_ = true;
    }
}

void LosslessJoinReader::recycle(PacketPtr packet)
{
    if (packet)
        spent_.push_back(std::move(packet));
}
