#pragma once
#include "cover_art.h"
#include "file_signature.h"
#include "join_warning.h"
#include "media_tags.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct LosslessStreams;

// What the check read of one file, for the copy to hold the file to.
struct LosslessItemFacts
{
    double promisedSeconds = 0; // the length its header gives; 0 when it gives none
    double readSeconds = 0;     // what its whole packets last
    int damagedPackets = 0;     // packets left out (and pictures that depend on them)
    QString truncation;         // how the file ends before its container does; empty when it does not
    FileSignature signature;    // the file as it was when it was read
    std::vector<int64_t> damagedPacketNumbers; // of the packets read, in order from 0, those whose own check failed
    int64_t samples = 0;        // MP3, FLAC: the samples of its frames, counted one by one
    int64_t encoderDelay = 0;   // MP3: the encoder's delay at its start, in samples
    MediaTags tags;
    CoverArt cover;
    std::shared_ptr<const LosslessStreams> streams; // what its opening found about its streams
};

// Whether a list can be joined by copying its files' packets, and if not, the first file that
// does not fit and why ("04 vier.mp3: MP3 audio, not WMA").
struct LosslessJoinVerdict
{
    bool fits = false;
    int item = -1;        // 0-based position of the first file that does not fit; -1 when none is to blame
    QString reason;       // one line naming that file; empty when the list fits
    bool damaged = false; // the reason is damage: the file yields much less than it promises
    int error = 0;        // the reader's error when that file could not be read at all (gone, unreadable)
    bool stopped = false; // the check was stopped before it reached an answer
    QString container;    // when the list fits: what the join writes: "asf", "mp3", "flac", ...
    std::vector<LosslessItemFacts> items; // when the list fits: each file's, in order
    QList<JoinWarning> losses;            // what damaged files lose in the join, one per file
};
