#include "atomic_file.h"

#include "local_file_name.h"

#include "write_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameBytesMax = 255;
constexpr int kRandomLetters = 6;
// ".", the name, "." and ".part" around the random letters.
constexpr int kTemporaryExtraBytes = 1 + 1 + kRandomLetters + 5;

QByteArray Local(const QString &path)
{
    return LocalFileName(path);
}

// The file a path finally names, following symbolic links (also dangling ones, whose target is
// then created). Read as bytes: a link's target need not be valid UTF-8.
QString FollowLinks(const QString &path)
{
    QString current = AbsoluteLocalPath(path);
    for (int hops = 0; hops < 40; ++hops) {
        char target[4096];
        const ssize_t length = ::readlink(Local(current).constData(), target, sizeof target);
        if (length <= 0 || length >= ssize_t(sizeof target))
            return current;
        const QString next = FileNameFromLocal(QByteArray(target, int(length)));
        current = AbsoluteLocalPath(next.startsWith(QLatin1Char('/')) ? next : LocalFolderOf(current) + QLatin1Char('/') + next);
    }
    return current;
}

// The target's name as it appears in its partial files: shortened so that the whole stays a
// legal name.
QString PartialStem(const QString &target)
{
    QString name = LocalNameOf(target);
    while (!name.isEmpty() && Local(name).size() > kNameBytesMax - kTemporaryExtraBytes)
        name.chop(1);
    return name;
}

QString TemporaryName(const QString &stem)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < kRandomLetters; ++i)
        random += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return QStringLiteral(".%1.%2.part").arg(stem, random);
}

// Partial files of the same target that no writer holds locked are what a crash or a kill left:
// removed, so they do not pile up.
void RemoveStalePartialFiles(const QString &folder, const QString &stem)
{
    const QByteArray prefix = "." + Local(stem) + ".";
    const QByteArray suffix = ".part";
    const int length = prefix.size() + kRandomLetters + suffix.size();
    DIR *directory = ::opendir(Local(folder).constData());
    if (!directory)
        return;
    const int folderFd = ::dirfd(directory);
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name.size() != length || !name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status = {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(directory);
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(Local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // the new name survives a crash; a file system that cannot sync folders still has it
    ::close(fd);
}

// Where an open file is now, also after its folder was renamed; empty when unknown.
QString CurrentPath(int fd)
{
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    QString path = FileNameFromLocal(QByteArray(buffer, int(length)));
    if (path.endsWith(QLatin1String(" (deleted)")))
        return {};
    return path;
}

} // namespace

AtomicFile::AtomicFile(const QString &target, Replace replace) : target_(FollowLinks(target)), replace_(replace)
{
}

AtomicFile::~AtomicFile()
{
    if (!committed_)
        discard();
}

bool AtomicFile::fail(Failure failure, int number)
{
    if (failure_ == Failure::None) {
        failure_ = failure;
        errorNumber_ = number;
    }
    return false;
}

void AtomicFile::setWriteFailed(int number)
{
    fail(Failure::Write, number);
}

QString AtomicFile::errorString() const
{
    if (!refusal_.isEmpty())
        return refusal_;
    if (failure_ == Failure::NotInPlace)
        return QCoreApplication::translate("AtomicFile", "the file is not in place after it was written");
    if (failure_ == Failure::Exists)
        return QCoreApplication::translate("AtomicFile", "a file of that name appeared meanwhile");
    return QString::fromLocal8Bit(std::strerror(errorNumber_));
}

bool AtomicFile::open()
{
    if (fd_ >= 0 || committed_)
        return false;
    if (const std::optional<QString> problem = WriteTargetProblem(target_)) {
        refusal_ = *problem;
        return fail(Failure::NotAFile, EINVAL);
    }
    struct stat existing = {};
    if (replace_ == Replace::Refused && ::lstat(Local(target_).constData(), &existing) == 0)
        return fail(Failure::Exists, EEXIST);

    const QString folder = LocalFolderOf(target_);
    const QString stem = PartialStem(target_);
    RemoveStalePartialFiles(folder, stem);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QDir(folder).filePath(TemporaryName(stem));
        const int fd = ::open(Local(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno == ENOENT ? Failure::FolderGone : Failure::Create, errno);
        }
        // Locked for as long as it is written; another writer's clean-up may have taken it
        // between its creation and the lock, then a new one is made.
        struct stat status = {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &status) != 0 || status.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temporary_ = candidate;
        return true;
    }
    return fail(Failure::Create, EEXIST);
}

bool AtomicFile::write(const char *data, qint64 size)
{
    if (fd_ < 0)
        return false;
    if (failure_ != Failure::None)
        return false;
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd_, data + done, size_t(size - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(Failure::Write, errno);
        }
        done += written;
    }
    return true;
}

void AtomicFile::closeDescriptor()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void AtomicFile::discard()
{
    if (committed_)
        return;
    if (fd_ >= 0 && !temporary_.isEmpty()) {
        // Looked up through the descriptor: the folder may have been renamed meanwhile.
        QString path = CurrentPath(fd_);
        if (path.isEmpty())
            path = temporary_;
        if (::unlink(Local(path).constData()) != 0 && errno != ENOENT) {
            // Its folder will not let it go: at least it takes no room.
            [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
            leftBehind_ = path;
        }
    } else if (!temporary_.isEmpty()) {
        ::unlink(Local(temporary_).constData());
    }
    closeDescriptor();
    temporary_.clear();
}

bool AtomicFile::commit()
{
    if (committed_ || fd_ < 0)
        return fail(Failure::Write, EBADF);
    const auto failed = [this](Failure failure, int number) {
        fail(failure, number);
        discard();
        return false;
    };
    if (failure_ != Failure::None) {
        discard();
        return false;
    }
    if (::fsync(fd_) != 0 && errno != EINVAL) // EINVAL: a file system without syncing
        return failed(Failure::Write, errno);
    struct stat written = {};
    if (::fstat(fd_, &written) != 0)
        return failed(Failure::Write, errno);

    const QByteArray from = Local(temporary_);
    const QByteArray to = Local(target_);
    struct stat old = {};
    if (::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd_, old.st_mode & 07777); // a replaced file keeps who may read it
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }

    // Closed before the rename (a network file system reports a delayed write error only
    // then), through a copy of the descriptor that keeps the lock until the file has its name,
    // so no clean-up takes it meanwhile.
    const int lockHolder = ::dup(fd_);
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = lockHolder;
    if (closed != 0 && closeError != EINTR)
        return failed(Failure::Write, closeError);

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
            return failed(Failure::Exists, number);
        return failed(number == ENOENT ? Failure::FolderGone : Failure::Rename, number);
    }
    committed_ = true;
    temporary_.clear();
    closeDescriptor();
    SyncFolder(LocalFolderOf(target_));

    // The file must now be at its name, whole: a folder removed or replaced at the last moment
    // would otherwise pass for success.
    struct stat placed = {};
    if (::stat(to.constData(), &placed) != 0 || placed.st_ino != written.st_ino || placed.st_dev != written.st_dev
        || placed.st_size != written.st_size)
        return fail(Failure::NotInPlace, ENOENT);
    return true;
}

std::optional<QString> WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return std::nullopt;
    return file.errorString();
}
