/*
 * Lets FFmpeg write into an AtomicFile through a custom AVIOContext. The constructor opens the
 * file and then builds the context, whose callbacks write and seek on the file's descriptor.
 * commit() flushes and frees the context before it commits the file, while discard(), which the
 * destructor also calls, drops both. Failures become exceptions that name the path the caller
 * asked for.
 */
#include "output_file.h"

#include <QCoreApplication>

#include "local_file_name.h"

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

QString FolderOf(const QString &path)
{
    return LocalFolderOf(path);
}

// Turns an errno value into FFmpeg's negative form, so system and library failures are reported
// through the same type.
EncoderError SystemError(int number, const QString &what)
{
    return FfmpegError(AVERROR(number), what);
}

} // namespace

// FFmpeg calls this when its buffer is to be written out; a negative return is kept as the
// context's error, which commit() reads.
int OutputFile::WritePacket(void *opaque, uint8_t *buffer, int size)
{
    auto *file = static_cast<OutputFile *>(opaque);
    // EIO stands in when no errno was recorded, since a code of 0 would read as success.
    if (!file->file_.write(reinterpret_cast<const char *>(buffer), size))
        return AVERROR(file->file_.errorNumber() ? file->file_.errorNumber() : EIO);
    file->unsyncedBytes_ += size;
    // Full buffers of 256 KiB reach the 8 MiB step after 32 writes. Offset 0 with length 0 covers
    // the file from its start to its end.
    if (file->unsyncedBytes_ >= kWritebackBytes) {
        // Only starts the writing; errors show at the sync in commit().
        ::sync_file_range(file->file_.descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
        file->unsyncedBytes_ = 0;
    }
    return size;
}

// Lets a muxer go back and rewrite what it has already written, such as a header whose sizes are
// known only at the end.
int64_t OutputFile::Seek(void *opaque, int64_t offset, int whence)
{
    const int fd = static_cast<OutputFile *>(opaque)->file_.descriptor();
    // This flag asks for the file's size, not for a move, so the write position stays where it is.
    if (whence & AVSEEK_SIZE) {
        struct stat status = {};
        return ::fstat(fd, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag and means nothing to lseek, so it is masked out.
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}

OutputFile::OutputFile(const QString &target, Replace replace)
    : requested_(target),
      file_(target, replace == Replace::Allowed ? AtomicFile::Replace::Allowed : AtomicFile::Replace::Refused)
{
    // The target is tested before open(), so a refused one is never opened.
    if (const std::optional<QString> refusal = WriteTargetRefusal(target))
        throw EncoderError(ErrorOutputNotAFile, *refusal);
    if (!file_.open()) {
        const QString folder = FolderOf(file_.target());
        switch (file_.failure()) {
        case AtomicFile::Failure::NotAFile:
            throw EncoderError(ErrorOutputNotAFile, QCoreApplication::translate("OutputFile", "\"%1\" %2, not a file.").arg(requested_, file_.errorString()));
        case AtomicFile::Failure::Exists:
            throw EncoderError(ErrorOutputExists, QCoreApplication::translate("OutputFile", "The output file \"%1\" exists already.").arg(requested_));
        case AtomicFile::Failure::FolderGone:
            throw SystemError(file_.errorNumber(), QCoreApplication::translate("OutputFile", "The output file \"%1\" cannot be created: its folder \"%2\" does not exist")
                                                      .arg(requested_, folder));
        default:
            throw SystemError(file_.errorNumber(), QCoreApplication::translate("OutputFile", "The output file \"%1\" cannot be created in \"%2\"").arg(requested_, folder));
        }
    }

    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferBytes));
    // The context is for writing (1) and has no read callback. It keeps this object's address for
    // the callbacks, so the object must not move while the context lives.
    if (buffer)
        io_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, WritePacket, Seek);
    if (io_) {
        // Muxers mark a flush point after every packet (3,200 bytes in ASF); a file gains
        // nothing from writing that often, so the buffer is written only when it is full.
        io_->min_packet_size = kBufferBytes;
    }
    if (!io_) {
        // The buffer passes to the context only when that was made, so here it is still ours;
        // freeing null does no harm.
        av_free(buffer);
        // A constructor that throws gets no destructor call, so the open file is let go here.
        discard();
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("OutputFile", "The output file \"%1\" cannot be created").arg(requested_));
    }
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::freeIo()
{
    if (io_) {
        // The buffer is freed through the context because FFmpeg may have replaced the one first
        // allocated, and avio_context_free() does not free it. Both pointers end up null, which
        // makes a repeated call harmless.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

void OutputFile::discard()
{
    freeIo();
    file_.discard();
}

void OutputFile::commit()
{
    // The context is freed by the first attempt, successful or not, so a second commit() ends
    // here, as does one after discard().
    if (file_.committed() || !io_)
        throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("OutputFile", "The output file \"%1\" was already closed.").arg(requested_));
    const QString writing = QCoreApplication::translate("OutputFile", "Writing the output file \"%1\" failed").arg(requested_);

    // The last partly filled buffer is written now, and the error is copied out because freeIo()
    // destroys the context that holds it.
    avio_flush(io_);
    const int ioError = io_->error;
    freeIo();
    // An earlier failed write also ends here, so a file with missing data is discarded and not put
    // in place.
    if (ioError < 0) {
        discard();
        throw FfmpegError(ioError, writing);
    }
    if (file_.commit())
        return;
    // Read straight after the failed commit, before later calls can change it.
    const int number = file_.errorNumber();
    switch (file_.failure()) {
    case AtomicFile::Failure::Exists:
        throw EncoderError(ErrorOutputExists,
                           QCoreApplication::translate("OutputFile", "The output file \"%1\" could not be saved: a file of that name appeared during the join.")
                               .arg(requested_));
    case AtomicFile::Failure::FolderGone:
        throw SystemError(number, QCoreApplication::translate("OutputFile", "The output file \"%1\" could not be saved: its folder \"%2\" is gone")
                                      .arg(requested_, FolderOf(file_.target())));
    case AtomicFile::Failure::Rename:
        throw SystemError(number, QCoreApplication::translate("OutputFile", "The output file \"%1\" could not be saved").arg(requested_));
    case AtomicFile::Failure::NotInPlace:
        throw EncoderError(ErrorOutputNotInPlace,
                           QCoreApplication::translate("OutputFile", "The output file \"%1\" is not in place after the join.").arg(requested_));
    // Failures without a case of their own are reported as a failed write, with the system's error
    // number.
    default:
        throw SystemError(number, writing);
    }
}
