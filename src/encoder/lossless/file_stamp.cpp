/*
 * Takes a file's identity, size and times from one stat call; valid is set only after that call
 * succeeds, so a failed stamp equals nothing, not even itself.
 */
#include "file_stamp.h"

#include <QFile>
#include <sys/stat.h>

FileStamp FileStamp::Of(const QString &path)
{
    FileStamp stamp;
    struct stat own = {};
    if (::stat(QFile::encodeName(path).constData(), &own) != 0)
        return stamp;
    stamp.valid = true;
    stamp.device = uint64_t(own.st_dev);
    stamp.inode = uint64_t(own.st_ino);
    stamp.size = int64_t(own.st_size);
    stamp.modifiedNs = int64_t(own.st_mtim.tv_sec) * 1000000000 + own.st_mtim.tv_nsec;
    stamp.changedNs = int64_t(own.st_ctim.tv_sec) * 1000000000 + own.st_ctim.tv_nsec;
    return stamp;
}
