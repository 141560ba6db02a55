#pragma once
#include "file_size_limit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <sys/mount.h>

// A folder on a nearly full disk: a small tmpfs of its own where this process may mount one
// (root), filled up but for about `room` bytes; elsewhere an ordinary folder with the file size
// limit of the process set to `room`, so writes beyond it fail the same way (EFBIG instead of
// ENOSPC). Files to be kept must be made with prepare() before fill() is called.
class FullDisk
{
public:
    explicit FullDisk(qint64 room) : room_(room)
    {
        const QByteArray where = QFile::encodeName(dir_.path());
        mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk()
    {
        limit_.reset();
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString path(const QString &name) const { return dir_.filePath(name); }
    bool isTmpfs() const { return mounted_; }

    // From now on only about `room` more bytes fit.
    bool fill()
    {
        if (!mounted_) {
            limit_ = std::make_unique<FileSizeLimit>(rlim_t(room_));
            return limit_->set;
        }
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // Give back the room asked for, rounded to whole pages.
        const qint64 size = QFileInfo(filler).size();
        return QFile::resize(filler.fileName(), std::max<qint64>(0, size - room_));
    }

private:
    qint64 room_;
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::unique_ptr<FileSizeLimit> limit_;
};
