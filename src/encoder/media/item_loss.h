#pragma once
#include "join_warning.h"

#include <QString>

// What a join makes of an item that yields less than it promises, the same for copying and
// re-encoding: less than half a second (or 1%) short is the codec's and container's rounding; a
// damaged item that loses more than a tenth of its length, or yields nothing, fails the join
// unless damaged items are joined as far as they go; a smaller loss is reported, of a file cut
// short already from a tenth of a second.
struct ItemLoss
{
    // What was read of the item.
    struct Reading {
        QString fileName;    // as the warnings name it
        int item = -1;       // 0-based position in the list
        double promised = 0; // seconds its header gives
        double read = 0;     // seconds its streams yield
        bool damaged = false;
        bool truncated = false; // it ends before its container does (damaged too)
        int damagedPackets = 0; // packets left out, reported even when nothing is short; 0 when unknown
        QString cause;          // what its header says is wrong ("the packet size ..."), or empty
    };

    bool fails = false;  // the join fails with it
    QString what;        // when it fails or is joined as far as it goes: "only 8.0 s of its 12.0 s can be read"
    bool reported = false;
    JoinWarning warning; // when reported

    static ItemLoss Judge(const Reading &reading, bool skipDamaged);
    // "12.3": seconds as every loss tells them.
    static QString SecondsText(double seconds);
};
