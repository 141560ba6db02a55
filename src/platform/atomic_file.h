#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// A file written whole or not at all: everything goes into a hidden file beside the target
// (".NAME.XXXXXX.part", created exclusively and locked while it is written), which takes the
// target's name only when commit() finds that every write, the sync to the disk and the close
// succeeded. Until then a file of the target's name is untouched; a discarded or failed file
// is removed. Lists, settings, profiles and joined output are all saved this way.
//
// Partial files that a crash or a kill left beside the same target are removed when the next
// one is opened: no running writer holds their lock any more.
class AtomicFile
{
public:
    enum class Replace {
        Allowed, // commit() replaces a file at the target
        Refused, // commit() fails when a file is at the target, even one that appeared meanwhile
    };
    enum class Failure {
        None,
        NotAFile,   // the target is a folder, device, pipe, socket or a link to one of them
        Create,     // the temporary file could not be created
        Write,      // a write, the sync or the close failed
        Exists,     // Replace::Refused and a file took the name meanwhile
        FolderGone, // the target's folder disappeared
        Rename,     // the rename failed otherwise
        NotInPlace, // after the rename the target is not the file that was written
    };

    // A symbolic link at the target is followed: the file it names is the one replaced.
    explicit AtomicFile(const QString &target, Replace replace = Replace::Allowed);
    ~AtomicFile(); // discards unless committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Checks the target and creates the temporary file. False on failure (see failure()).
    bool open();
    // Writes all of it, or fails.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // The temporary file's descriptor while open, for writers of their own (-1 otherwise). A
    // failed write through it must be reported with setWriteFailed().
    int descriptor() const { return fd_; }
    void setWriteFailed(int number);
    // Syncs, closes and renames; checks that the target is then the written file. False on
    // failure; the temporary file is removed then.
    bool commit();
    // Closes and removes the temporary file. When it cannot be removed (its folder was made
    // read-only, say) it is emptied and leftBehind() names it.
    void discard();

    Failure failure() const { return failure_; }
    int errorNumber() const { return errorNumber_; }
    // The system's words for errorNumber() ("No space left on device"), or the reason the
    // target cannot be written.
    QString errorString() const;
    // The file that is replaced: the target with its links followed.
    QString target() const { return target_; }
    QString temporaryPath() const { return temporary_; }
    // A temporary file discard() could not remove, by its current path; empty when none.
    QString leftBehind() const { return leftBehind_; }
    bool committed() const { return committed_; }

private:
    bool fail(Failure failure, int number);
    void closeDescriptor();

    QString target_;
    QString temporary_;
    QString leftBehind_;
    QString refusal_;
    Replace replace_;
    int fd_ = -1;
    bool committed_ = false;
    Failure failure_ = Failure::None;
    int errorNumber_ = 0;
};

// The whole contents of path, saved through an AtomicFile. Returns nothing on success, else
// the reason in the system's words; the old file is then as it was.
std::optional<QString> WriteFileSafely(const QString &path, const QByteArray &bytes);
