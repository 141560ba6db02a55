#pragma once
#include "ffmpeg_handles.h"
#include "media_unit.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// One segment of the joined time line, encoded by one worker with encoders of its own: the audio
// from encoder input sample audioStart (a multiple of the frame size) to the next segment's, and
// the pictures from frame firstFrame to the next segment's, which begins with a key frame. The
// audio comes with some frames before audioStart in front (from audioFrom): they are encoded and
// their packets dropped, so the segment's packets are those one encoder running through would
// write (the WMA codecs) or differ from them only at the codec's noise level (AAC).
//
// Samples units carry the samples [first, end) of their frame; Picture units the output frames
// [first, end) their picture is shown for.
struct Segment
{
    int index = 0;
    int64_t audioFrom = 0;
    int64_t audioStart = 0;
    int64_t firstFrame = 0;

    // Filled by the splitter; the board's lock guards these.
    std::deque<MediaUnit> units;
    int64_t queuedBytes = 0;
    bool closed = false;      // no more units come
    bool workerWaiting = false;
    bool taken = false;
    bool done = false;

    // Set before the segment is closed, read by its worker and the writer after that.
    bool endsAudio = false; // the join's audio ends in this segment: its worker completes the last frame
    bool last = false;      // no segment follows
    std::vector<std::pair<int, int64_t>> itemStarts; // (item, sample position) of the files that begin here

    // Written by the worker before the segment is done, read by the writer after that.
    std::vector<PacketPtr> audioPackets; // as the encoder stamps them, in samples
    std::vector<PacketPtr> videoPackets; // in frames
    int64_t audioEnd = 0; // when endsAudio: every encoder input sample of the join, padding included
};
