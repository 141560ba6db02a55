#pragma once
#include <QString>
#include <sys/stat.h>

// What tells one state of a file from another without reading it: its device and inode, mode,
// size, and the times of its last change of content and of status (a rewrite in place changes
// them). Two equal signatures mean the same bytes, as far as the file system can tell, with one
// exception that recentlyChanged() guards against.
struct FileSignature
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};
    bool recent = false; // the file had changed within a few seconds when the signature was taken

    static FileSignature Of(const struct stat &st);
    // The file's signature now; one that does not exist when the file cannot be looked at.
    static FileSignature Of(const QString &path);
    bool operator==(const FileSignature &o) const;
    // File times are kept in clock ticks of a few milliseconds: a file changed again within a
    // tick of being looked at keeps its times. A signature taken that soon after a change cannot
    // vouch that a later equal one is the same file.
    bool recentlyChanged() const { return recent; }
};
