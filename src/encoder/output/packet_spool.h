#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <functional>

struct AVPacket;

// Encoded packets set aside in a temporary file until the join ends (a file without a name where
// the system allows, so that not even a killed join leaves it behind), for a container whose
// header carries the chapters and is written before the media, never again (MP3's ID3v2 tag, the
// Ogg and FLAC comments): the header is written once every item's start is known, then the
// packets follow as they were made, with their times, flags and side data (the encoder's
// padding). Everything goes to the file, each packet's description in front of its bytes, so
// memory stays the same however long the join.
class PacketSpool
{
public:
    // The file goes into folder (the output's, so it is on the same disk). Throws EncoderError.
    explicit PacketSpool(const QString &folder);
    PacketSpool(const PacketSpool &) = delete;
    PacketSpool &operator=(const PacketSpool &) = delete;

    // Keeps a copy of the packet. Throws EncoderError when the file cannot be written.
    void append(const AVPacket *packet);
    // Hands back every packet kept, in order; handOver may keep or blank the packet. Throws
    // EncoderError when the file cannot be read back, or what handOver throws.
    void replay(const std::function<void(AVPacket *packet)> &handOver);

    int64_t bytes() const { return bytes_; }

private:
    [[noreturn]] void fail() const;
    [[noreturn]] void failReading() const;
    void put(const void *data, int64_t size);
    void take(void *data, int64_t size);

    QTemporaryFile file_;
    int64_t packets_ = 0;
    int64_t bytes_ = 0;
};
