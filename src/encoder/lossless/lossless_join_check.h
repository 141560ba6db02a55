#pragma once
#include "ffmpeg_handles.h"
#include "lossless_join_format.h"
#include "lossless_join_verdict.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>

// Decides whether a list can be joined losslessly, by copying every file's packets into one ASF
// file: each file fits the rule in lossless_join_format.h and, at every join, the next file's
// first packet decodes after the previous file's last one (video starts with a key frame; WMA
// with a bit reservoir is test-decoded across the join, which reads those files to their end).
//
// A plain function of the files: call it from any thread, several at once if need be. It opens
// every file, so a long list belongs off the UI thread.
class LosslessJoinCheck
{
public:
    // checked files so far, of total; called on the checking thread after each file
    using Progress = std::function<void(int checked, int total)>;

    // video: a WMV list (else a WMA list); paths in list order. Stops at the first file that does
    // not fit. When stopRequested turns true the check ends within a packet or a file, with
    // `stopped` set.
    // Every file is read whole, every packet checked as the copy checks it (packet_check.h): a
    // file that yields much less than it promises does not fit, unless skipDamaged, when its
    // loss is told in the verdict's losses and the join goes on with what can be read.
    static LosslessJoinVerdict Check(bool video, const QStringList &paths, const std::atomic<bool> *stopRequested = nullptr,
                                     const Progress &progress = {}, bool skipDamaged = false);

    // Why the file is damaged ("damaged: only 8.0 s of its 12.0 s can be read"), from the same
    // reading; empty when it is whole or cannot be read at all.
    static QString DamageOf(const QString &path, bool video);

    // What a file that yields readSeconds of the promisedSeconds it promises loses: nothing; a
    // loss the join reports and goes on after; or a loss that fails the join (unless damaged
    // files are joined as far as they go). damaged: packets of it were damaged or left out.
    struct Loss {
        bool fails = false;
        QString reason;      // when it fails: "x.flac: damaged: only 8.0 s of its 12.0 s can be read"
        bool reported = false;
        JoinWarning warning; // when reported
    };
    static Loss LossOf(const QString &fileName, int item, double promisedSeconds, double readSeconds, int damagedPackets,
                       bool skipDamaged, bool truncated = false);

    // What a lossless join of a list starting with that file would write: "mp3" for an MP3
    // file, "flac" for a FLAC file, "asf" for an ASF file; empty when the file cannot be in such
    // a join at all (the check says why).
    static QString OutputContainerOf(const QString &firstPath, bool video);

    // Enough of the previous file's end for the decoder to be where it is in the joined output.
    static constexpr size_t kSeamTailPackets = 3;
    // Why a file cannot follow the one before at their seam, from its first picture and its
    // first whole audio packet (either may be null) and the previous file's last audio packets:
    // a picture that refers to earlier ones, an MP3 frame that takes bits from before the start,
    // WMA whose start does not decode after the previous file's end. Empty when it can. The
    // check and the copier (for a file changed since) ask the same.
    static QString SeamRefusal(const LosslessJoinFormat &format, const AVCodecParameters *audio, const AVPacket *firstVideo,
                               const AVPacket *firstAudio, const std::deque<PacketPtr> &previousTail, const QString &fileName,
                               const QString &previousFileName);
    // A file that cannot be opened or read, from the engine's error about it.
    static QString UnreadableReason(const QString &fileName, int errorNumber, const QString &description);
    // Why a file cannot be read at all as it is (a pipe, a header that does not fit its data),
    // named; empty when it can.
    static QString SourceProblem(const QString &path);
    // When the second item does not match the first: the reason naming the first item, when
    // the third matches the second and not the first (the first is the odd one out); empty
    // otherwise.
    static QString FirstItemAtFault(const QStringList &paths, const LosslessJoinFormat &first, const QString &firstName,
                                    const LosslessJoinFormat &second, bool video, const std::atomic<bool> *stopRequested);
};
