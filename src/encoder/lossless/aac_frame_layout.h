#pragma once
#include "ffmpeg_handles.h"

#include <cstdint>
#include <functional>

struct AVStream;

// AAC frames of MP4 files laid out as decoders play them. A decoder plays every frame whole,
// one after the other, whatever the time stamps say; so the frames are placed that way, and
// only the first file's priming and the last file's padding are left to the header (the MP4
// edit list, one per track). At each seam the previous file's padded last frame and the next
// file's priming frames are kept or left out so that the next file's sound starts within half
// a frame of where it belongs: for clips, at its own distance to its first picture; for sound
// alone, right after the previous file's sound (only priming is left out then, nothing heard).
class AacFrameLayout
{
public:
    // Hands a laid-out frame to the writer, with where it ends (100 ns units).
    using Send = std::function<void(AVPacket *packet, int64_t end)>;

    // out: the output's audio stream; frameLength, sampleRate: the first file's; clips: the
    // files have pictures that the sound must keep to.
    AacFrameLayout(AVStream *out, int frameLength, int sampleRate, bool clips);

    // A file's first frame comes: decides its seam with the file before. target is where its
    // first heard sample belongs (100 ns units). Returns where that sample lands.
    int64_t startFile(const AVPacket &first, int64_t target, const Send &send);
    // Lays out a frame of the current file, its first too (after startFile); the priming frames
    // the seam leaves out are skipped. The frame is held until the next one comes.
    void place(const AVPacket *packet, AVRational timeBase, const Send &send);
    // Where the latest frame laid out ends, in 100 ns units.
    int64_t end() const;
    // Writes the held last frame, which ends where the last file's sound does.
    void finish(const Send &send);

private:
    void writeHeld(bool last, const Send &send);

    AVStream *out_;
    int frame_;
    int rate_;
    bool clips_;
    PacketPtr held_;            // the latest frame, written once the next one comes
    int64_t heldPadding_ = 0;   // of it, the samples its file's header trims off
    int64_t cursor_ = 0;        // where the next frame to write goes, in samples
    int64_t framesWritten_ = 0;
    int framesToDrop_ = 0;      // of the current file, priming frames still to leave out
};
