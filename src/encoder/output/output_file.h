#pragma once
#include "atomic_file.h"

#include <QString>
#include <cstdint>

struct AVIOContext;

// The joined file while it is being made. Everything is written to a hidden temporary file in
// the target's folder (".NAME.XXXXXX.part", created exclusively), which takes the target's name
// only when commit() is called after a complete write. Until then an existing file of that name
// is untouched; a failed, stopped or abandoned output is removed, never left under any name.
//
// Any muxer can write through io(); the file knows nothing of what it holds.
class OutputFile
{
public:
    enum class Replace {
        Allowed, // commit() replaces a file at the target
        Refused, // commit() fails when a file is at the target, even one that appeared meanwhile
    };

    // Checks that the target is, or may become, a regular file and creates the temporary file.
    // A symbolic link to a file is followed: the file it names is the one replaced. Throws
    // EncoderError naming the target.
    OutputFile(const QString &target, Replace replace);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Seekable; errors show in its error field and as failed writes.
    AVIOContext *io() const { return io_; }
    QString temporaryPath() const { return file_.temporaryPath(); }
    // A partial file that could not be removed, by its current path; empty when none.
    QString leftBehind() const { return file_.leftBehind(); }

    // Flushes and syncs the file, gives it the target's name and checks that the target is now
    // that file with every byte written. Throws EncoderError; the temporary file is gone then.
    void commit();
    // Closes and removes the temporary file.
    void discard();

private:
    static int WritePacket(void *opaque, uint8_t *buffer, int size);
    static int64_t Seek(void *opaque, int64_t offset, int whence);
    void freeIo();

    QString requested_; // the name the caller gave, for messages
    AtomicFile file_;
    int64_t unsyncedBytes_ = 0; // written since the disk was last asked to take the data
    AVIOContext *io_ = nullptr;
};
