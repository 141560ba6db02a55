#pragma once
#include <QtGlobal>

// How far a join's writing got, in plain units.
struct JoinProgress
{
    double secondsWritten = 0; // of the joined time line
    qint64 bytesWritten = 0;   // of the output file
    double inputSeconds = 0;   // the files' summed length, once they are checked (0 before)
};
