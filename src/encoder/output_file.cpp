#include "output_file.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "write_target.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBufferBytes = 256 * 1024;
// Written data is handed to the disk in steps of this size while the join goes on, so that the
// sync before the rename finds little left to write.
constexpr int64_t kWritebackBytes = 8 * 1024 * 1024;
constexpr int kNameBytesMax = 255;
// ".", the name, "." and ".part" around six random characters.
constexpr int kTemporaryExtraBytes = 1 + 1 + 6 + 5;

QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The file a path finally names, following symbolic links (also dangling ones, whose target is
// then created).
QString FollowLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return current;
}

// A hidden name beside the target; long names are shortened so the whole stays a legal name.
QString TemporaryName(const QString &target)
{
    QString name = QFileInfo(target).fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() > kNameBytesMax - kTemporaryExtraBytes)
        name.chop(1);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return QStringLiteral(".%1.%2.part").arg(name, random);
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // the new name survives a crash; a file system that cannot sync folders still has it
    ::close(fd);
}

EncoderError SystemError(int number, const QString &what)
{
    return FfmpegError(AVERROR(number), what);
}

} // namespace

int OutputFile::WritePacket(void *opaque, uint8_t *buffer, int size)
{
    auto *file = static_cast<OutputFile *>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t written = ::write(file->fd_, buffer + done, size_t(size - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += int(written);
    }
    file->unsyncedBytes_ += size;
    if (file->unsyncedBytes_ >= kWritebackBytes) {
        // Only starts the writing; errors show at the sync in commit().
        ::sync_file_range(file->fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        file->unsyncedBytes_ = 0;
    }
    return size;
}

int64_t OutputFile::Seek(void *opaque, int64_t offset, int whence)
{
    const int fd = static_cast<OutputFile *>(opaque)->fd_;
    if (whence & AVSEEK_SIZE) {
        struct stat status = {};
        return ::fstat(fd, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
    }
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}

OutputFile::OutputFile(const QString &target, Replace replace)
    : requested_(target), target_(FollowLinks(target)), replace_(replace)
{
    if (const std::optional<QString> refusal = WriteTargetRefusal(target))
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    if (replace_ == Replace::Refused && QFileInfo::exists(target_))
        throw EncoderError(ErrorOutputExists, QStringLiteral("The output file \"%1\" exists already.").arg(requested_));

    const QString folder = FolderOf(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = QDir(folder).filePath(TemporaryName(target_));
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int number = errno;
            temporary_.clear();
            if (number == ENOENT)
                throw SystemError(number, QStringLiteral("The output file \"%1\" cannot be created: its folder \"%2\" does not exist")
                                              .arg(requested_, folder));
            throw SystemError(number, QStringLiteral("The output file \"%1\" cannot be created in \"%2\"").arg(requested_, folder));
        }
    }
    if (fd_ < 0) {
        temporary_.clear();
        throw SystemError(EEXIST, QStringLiteral("The output file \"%1\" cannot be created in \"%2\"").arg(requested_, folder));
    }

    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferBytes));
    if (buffer)
        io_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, WritePacket, Seek);
    if (io_) {
        // Muxers mark a flush point after every packet (3,200 bytes in ASF); a file gains
        // nothing from writing that often, so the buffer is written only when it is full.
        io_->min_packet_size = kBufferBytes;
    }
    if (!io_) {
        av_free(buffer);
        discard();
        throw FfmpegError(AVERROR(ENOMEM), QStringLiteral("The output file \"%1\" cannot be created").arg(requested_));
    }
}

OutputFile::~OutputFile()
{
    if (!committed_)
        discard();
}

void OutputFile::closeDescriptor()
{
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void OutputFile::discard()
{
    closeDescriptor();
    if (!temporary_.isEmpty() && !committed_)
        ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

void OutputFile::commit()
{
    if (committed_ || fd_ < 0)
        throw EncoderError(ErrorOutputFailed, QStringLiteral("The output file \"%1\" was already closed.").arg(requested_));
    const auto fail = [this](const EncoderError &error) {
        discard();
        throw error;
    };
    const QString writing = QStringLiteral("Writing the output file \"%1\" failed").arg(requested_);

    avio_flush(io_);
    if (io_->error < 0)
        fail(FfmpegError(io_->error, writing));
    if (::fsync(fd_) != 0 && errno != EINVAL) // EINVAL: a file system without syncing
        fail(SystemError(errno, writing));
    struct stat written = {};
    if (::fstat(fd_, &written) != 0)
        fail(SystemError(errno, writing));

    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(target_);
    struct stat old = {};
    if (replace_ == Replace::Allowed && ::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 0777); // a replaced file keeps who may read it

    av_freep(&io_->buffer);
    avio_context_free(&io_);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) // a delayed write error, on network file systems
        fail(SystemError(errno, writing));

    int result = 0;
    if (replace_ == Replace::Allowed) {
        result = ::rename(from.constData(), to.constData());
    } else {
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that flag: a hard link is just as exclusive.
            result = ::link(from.constData(), to.constData());
            if (result == 0)
                ::unlink(from.constData());
        }
    }
    if (result != 0) {
        const int number = errno;
        if (number == EEXIST)
            fail(EncoderError(ErrorOutputExists,
                              QStringLiteral("The output file \"%1\" could not be saved: a file of that name appeared during the join.")
                                  .arg(requested_)));
        if (number == ENOENT)
            fail(SystemError(number, QStringLiteral("The output file \"%1\" could not be saved: its folder \"%2\" is gone")
                                         .arg(requested_, FolderOf(target_))));
        fail(SystemError(number, QStringLiteral("The output file \"%1\" could not be saved").arg(requested_)));
    }
    committed_ = true;
    temporary_.clear();
    SyncFolder(FolderOf(target_));

    // The file must now be at its name, whole: a folder removed or replaced at the last moment
    // would otherwise pass for success.
    struct stat placed = {};
    if (::stat(to.constData(), &placed) != 0 || placed.st_ino != written.st_ino || placed.st_dev != written.st_dev
        || placed.st_size != written.st_size)
        throw EncoderError(ErrorOutputNotInPlace,
                           QStringLiteral("The output file \"%1\" is not in place after the join.").arg(requested_));
}
