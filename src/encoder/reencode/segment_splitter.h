#pragma once
#include "media_unit.h"
#include "output_format.h"

#include <cstdint>
#include <deque>

class SegmentBoard;
struct Segment;

// Cuts the joined time line, as the producer lays it down, into segments that workers encode
// side by side. Where the cuts fall depends only on the time line, never on the number of
// workers, so every number of workers writes the same packets.
//
// A video join is cut where each file begins and every key frame interval after that, the
// audio at the first codec frame at or after the picture's time; an audio join every few
// seconds of audio. Each segment gets some audio frames before its own in front (one for the WMA
// codecs, see IsOverlapCodec; a few for AAC, whose encoder settles its choices on them), and a
// priming frame of silence goes in front of the first.
class SegmentSplitter
{
public:
    struct Rules
    {
        int audioFrameSize = 2048;
        int64_t primingSamples = 0;      // silence before the time line, in encoder input samples
        bool restartableAudio = true;    // the audio encoder can start on any frame with leadSamples in front
        int64_t leadSamples = 2048;      // a whole number of frames
        int64_t audioSegmentSamples = 0; // audio joins: encoder input samples per segment
        int keyFrameInterval = 125;      // video joins: pictures per segment at most
    };

    SegmentSplitter(SegmentBoard &board, const OutputFormat &format, const Rules &rules);
    SegmentSplitter(const SegmentSplitter &) = delete;
    SegmentSplitter &operator=(const SegmentSplitter &) = delete;

    // The producer's sink: false once the board is aborted.
    bool add(MediaUnit &&unit);

private:
    bool addAudio(MediaUnit &&unit);
    bool addPicture(MediaUnit &&unit);
    bool itemStarts(const MediaUnit &unit);
    bool end();
    // Where the segment after the newest would begin: a picture and an audio sample.
    int64_t nextFrameBoundary() const;
    int64_t nextAudioBoundary() const;
    int64_t audioBoundaryAt(int64_t frame) const;
    bool openSegment(int64_t firstFrame, int64_t audioStart);
    // The segment after this one among those open, or null.
    Segment *after(const Segment *segment) const;
    void closePassed();
    // The samples [from, to) of an audio unit that covers [unitStart, ...).
    static MediaUnit slice(const MediaUnit &unit, int64_t unitStart, int64_t from, int64_t to);
    void remember(const MediaUnit &piece, int64_t start);

    SegmentBoard &board_;
    OutputFormat format_;
    Rules rules_;
    bool split_ = true;
    std::deque<Segment *> open_; // in time-line order; the newest last
    Segment *audioSegment_ = nullptr;
    Segment *videoSegment_ = nullptr;
    int64_t audioPosition_ = 0; // encoder input samples laid down
    int64_t itemFirstFrame_ = 0;
    // The latest audio laid down, at least one codec frame of it, for the segments that open
    // after it and need it in front.
    std::deque<std::pair<int64_t, MediaUnit>> recent_;
    int64_t recentSamples_ = 0;
};
