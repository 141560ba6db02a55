#pragma once
#include "ffmpeg_handles.h"
#include "lossless_join_format.h"
#include "lossless_streams.h"
#include "cover_art.h"
#include "media_tags.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

// A copy of a stream's parameters that can be shared between threads. Throws EncoderError when
// there is no memory for it.
std::shared_ptr<const AVCodecParameters> SharedCopyOf(const AVCodecParameters *from);

// One file of a lossless join, open for reading its packets as they are.
class LosslessJoinInput
{
public:
    // Opens the file and reads its format. For a WMV list it also reads the first packets, which
    // give the frame rate. Throws EncoderError naming the file when it cannot be opened or read.
    LosslessJoinInput(const QString &path, bool video);
    // Opens a file whose streams an earlier opening found (streams()), without reading its
    // packets for them where its header indexes every packet; otherwise as above.
    LosslessJoinInput(const QString &path, bool video, const LosslessStreams &known);

    QString path() const { return path_; }
    // The name that reasons and messages start with.
    QString fileName() const;
    const LosslessJoinFormat &format() const { return format_; }
    // The streams that are copied: the audio, and for a WMV list the video; nullptr when absent.
    AVStream *audio() const;
    AVStream *video() const;
    // What this opening found out about the copied streams.
    std::shared_ptr<const LosslessStreams> streams() const;
    // The length the file's header gives, 0 when unknown.
    double durationSeconds() const;
    // The file's descriptive tags, as every join reads them.
    MediaTags tags() const;
    // The file's cover picture; empty when it has none.
    CoverArt coverArt() const;

    // The next packet of a copied stream, in file order; false at the end. Damaged data at the
    // end counts as the end, as in players. Throws EncoderError naming the file.
    bool read(AVPacket *packet);
    // Packets read from the file so far, of every stream.
    int64_t packetsRead() const { return packetsRead_; }

private:
    void open();
    void findStreams();
    void discardOtherStreams();

    QString path_;
    bool video_;
    InputFormatPtr context_;
    LosslessJoinFormat format_;
    int64_t packetsRead_ = 0;
};
