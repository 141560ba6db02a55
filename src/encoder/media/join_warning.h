#pragma once
#include <QString>

// Something a join left out, or took otherwise than a file says, that the user should know. The
// join goes on; the warnings are told as they come and kept for its end.
struct JoinWarning
{
    enum class Kind {
        DamagedPackets,      // amount: packets of the file that would not decode, skipped
        DamagedFromOn,       // unreadable data from amount seconds into the file on; the rest skipped
        JoinedAsFarAsItGoes, // a damaged file joined as far as it could be read; amount: seconds read
        SecondsLost,         // a damaged file; amount: seconds of it that could not be read
        StreamsEndEarly,     // the header claims more than the streams hold; amount: seconds they hold
        PartialFileLeft,     // the output's partial file could not be removed (emptied instead)
        LoudnessHeldByPeak,  // evening out the loudness, the peak ceiling kept the file below the target; amount: LUFS reached
    };

    Kind kind = Kind::DamagedPackets;
    int item = -1;       // 0-based position of the file it concerns; -1 when it concerns none
    double amount = 0;   // what the kind counts
    QString description; // the whole sentence ("3 damaged packets in 'x.mp3' were skipped")
};
