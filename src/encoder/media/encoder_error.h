#pragma once
#include <QString>
#include <exception>
#include <string>

// The engine's one error type: a number and a description.
//
// Numbers:
//  - negative: an FFmpeg failure; the number is FFmpeg's AVERROR code (for example
//    AVERROR(ENOSPC) = -28 for a full disk) and the description names the file and gives
//    FFmpeg's own text for the code;
//  - 1000 and above: the engine's own errors, listed in EncoderErrorCode.
class EncoderError : public std::exception
{
public:
    EncoderError() = default;
    EncoderError(int number, const QString &description)
        : number_(number), description_(description), what_(description.toStdString())
    {
    }
    int number() const { return number_; }
    QString description() const { return description_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    int number_ = 0;
    QString description_;
    std::string what_;
};

enum EncoderErrorCode : int {
    // Object model
    ErrorIndexOutOfRange = 1001,   // a profile index beyond Count
    ErrorNoSuchGroup = 1002,       // no source group of that name
    ErrorDuplicateGroup = 1003,    // a group of that name exists already
    ErrorBadSourceType = 1004,     // a source type other than 1 (audio) or 2 (video)
    ErrorDuplicateSource = 1005,   // a second source of the same type in one group
    ErrorBadRollover = 1006,       // a rollover time other than -1, or a chain that loops
    ErrorNoProfile = 1007,         // a group without a profile
    ErrorProfileMismatch = 1008,   // the groups' profiles differ, or do not fit their sources
    ErrorNoSources = 1009,         // no group, a group without sources, or a source without input
    ErrorBadState = 1010,          // Start while running, or a change while running
    ErrorNoOutputFile = 1011,      // no output file name set
    // Profiles
    ErrorProfileUnreadable = 1020, // the profile file cannot be opened
    ErrorProfileMalformed = 1021,  // not a profile file, or a value that cannot be read
    ErrorUnsupportedCodec = 1022,  // a codec the engine cannot write
    ErrorBadProfileSettings = 1023, // a value out of the range the engine can write
    ErrorProfileNotWritten = 1024, // a profile file could not be written
    // Sources and output
    ErrorNoAudioStream = 1030,     // an audio join item without audio
    ErrorNothingDecodable = 1031,  // a video join item with neither audio nor video that decodes
    ErrorNoDecoder = 1032,         // a stream no installed decoder reads
    ErrorDecodeFailed = 1033,      // a stream that yields nothing but errors
    ErrorInputNotAFile = 1034,     // an input that is a folder, device, pipe or socket
    ErrorItemDamaged = 1035,       // an item that yields nothing or much less than it promises
    ErrorOutputFailed = 1040,      // the output cannot be created or written
    ErrorOutputNotAFile = 1041,    // the output names a folder, a device, a pipe or a socket
    ErrorOutputExists = 1042,      // a file is at the output's name and may not be replaced
    ErrorOutputNotInPlace = 1043,  // after the join the output is not at its name, whole
    // Lossless join (packets copied, nothing re-encoded)
    ErrorNotLossless = 1050,       // a file that cannot be copied into the output as it is
    ErrorLosslessSeam = 1051,      // a file whose start does not decode after the end of the file before it
};
