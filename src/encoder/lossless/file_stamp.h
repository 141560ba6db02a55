#pragma once
#include <QString>
#include <cstdint>

// What says whether a file is still the one that was read: its device and inode, size, and the
// times of its last change of content and of status (a rewrite in place changes them). Two equal
// stamps mean the same bytes, as far as the file system can tell.
struct FileStamp
{
    bool valid = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    // The file's stamp now; an invalid stamp when it cannot be had.
    static FileStamp Of(const QString &path);
    bool operator==(const FileStamp &other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};
