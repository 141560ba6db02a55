#pragma once
#include <QString>

// Whether a list can be joined by copying its files' packets, and if not, the first file that
// does not fit and why ("04 vier.mp3: MP3 audio, not WMA").
struct LosslessJoinVerdict
{
    bool fits = false;
    int item = -1;        // 0-based position of the first file that does not fit; -1 when none is to blame
    QString reason;       // one line naming that file; empty when the list fits
    bool stopped = false; // the check was stopped before it reached an answer
    QString container;    // when the list fits: what the join writes: "asf", "mp3" or "flac"
};
