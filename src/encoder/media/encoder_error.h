#pragma once
#include <QString>
#include <exception>
#include <string>

// The engine's one error type: a number, a description, and the file of the join it concerns
// where there is one.
//
// Numbers:
//  - negative: an FFmpeg failure; the number is FFmpeg's AVERROR code (for example
//    AVERROR(ENOSPC) = -28 for a full disk) and the description names the file and gives
//    FFmpeg's own text for the code;
//  - 1000 and above: the engine's own errors, listed in EncoderErrorCode.
//
// The description is in the user's language where a translator is installed (English otherwise,
// as splicewell-join prints it).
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
    // 0-based position of the joined file the error is about; -1 when it is about none.
    int item() const { return item_; }
    // The same error, said of the file at position item unless it already names one.
    EncoderError aboutItem(int item) const
    {
        EncoderError error = *this;
        if (error.item_ < 0)
            error.item_ = item;
        return error;
    }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    int number_ = 0;
    QString description_;
    std::string what_;
    int item_ = -1;
};

enum EncoderErrorCode : int {
    // The join asked for (1001 to 1006 are no longer given)
    ErrorNoProfile = 1007,         // no profile, or a built-in one that does not exist
    ErrorProfileMismatch = 1008,   // a profile that does not fit the list type
    ErrorNoSources = 1009,         // nothing to join
    ErrorBadState = 1010,          // a job started twice
    ErrorNoOutputFile = 1011,      // no output file name set
    ErrorLoudnessNotOffered = 1012, // evening out loudness asked of a join that keeps the files' own streams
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
    ErrorOutputExtension = 1044,   // the output's name says it is another kind of file than the join writes
    // Lossless join (packets copied, nothing re-encoded)
    ErrorNotLossless = 1050,       // a file that cannot be copied into the output as it is
    ErrorLosslessSeam = 1051,      // a file whose start does not decode after the end of the file before it
};
