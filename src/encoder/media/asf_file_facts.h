#pragma once
#include <QString>
#include <cstdint>

// What an ASF file's (.wma, .wmv, .asf) header says of it, and whether the file holds what the
// header promises. Read from the first bytes of the file without decoding anything, so it is
// cheap enough for every check of a list.
//
// FFmpeg reads past most damage silently: a wrong packet size or overwritten data makes it
// return no packets at all, and a file cut short only shows in a bit-rate estimate. These are
// the promises the join holds the decoded streams against.
struct AsfFileFacts
{
    bool isAsf = false;
    // The play duration after the preroll, in seconds; 0 when the header does not give one
    // (a broadcast file).
    double playSeconds = 0;
    // Why the data cannot be what the header says ("its header gives packets of 65,536 bytes,
    // its data packets of 3,200"); empty when it can.
    QString damage;

    // Reads the header of path. A file that is not ASF gives isAsf false and no damage.
    static AsfFileFacts Read(const QString &path);
};
