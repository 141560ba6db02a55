#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct AVPacket;

// Encoded packets set aside in a temporary file until the join ends (a file without a name where
// the system allows, so that not even a killed join leaves it behind), for a container whose
// header carries the chapters and is written before the media, never again (MP3's ID3v2 tag, the
// Ogg and FLAC comments): the header is written once every item's start is known, then the
// packets follow as they were made, with their times, flags and side data (the encoder's
// padding). Only the packets' bytes go to the file; what describes them stays in memory.
class PacketSpool
{
public:
    // The file goes into folder (the output's, so it is on the same disk). Throws EncoderError.
    explicit PacketSpool(const QString &folder);
    PacketSpool(const PacketSpool &) = delete;
    PacketSpool &operator=(const PacketSpool &) = delete;

    // Keeps a copy of the packet. Throws EncoderError when the file cannot be written.
    void append(const AVPacket *packet);
    // Hands back every packet kept, in order; take may keep or blank the packet. Throws
    // EncoderError when the file cannot be read back, or what take throws.
    void replay(const std::function<void(AVPacket *packet)> &take);

    int64_t bytes() const { return bytes_; }

private:
    struct Entry
    {
        int64_t pts = 0;
        int64_t dts = 0;
        int64_t duration = 0;
        int flags = 0;
        int stream = 0;
        int size = 0;
        std::vector<std::pair<int, QByteArray>> sideData;
    };

    [[noreturn]] void fail() const;

    QTemporaryFile file_;
    std::vector<Entry> entries_;
    int64_t bytes_ = 0;
};
