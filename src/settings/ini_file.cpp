#include "ini_file.h"

#include "file_signature.h"

#include "atomic_file.h"
#include "debug_log.h"
#include "ini_document.h"
#include "write_target.h"

#include <QFile>
#include <QHash>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CachedFile
{
    bool loaded = false;
    // File times are kept in clock ticks of a few milliseconds: a file changed within a tick of
    // being read may look unchanged. Until its last change is a while in the past, it is read
    // again at every access.
    bool recentlyChanged = false;
    FileSignature signature;
    bool usable = true; // false: there is something that must be left alone
    IniDocument document;
};

std::mutex g_mutex;
QHash<QString, std::shared_ptr<CachedFile>> g_files;

std::optional<QString> ProblemOf(const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("is not a regular file");
    if (st.st_size > kLargestIniFile)
        return QStringLiteral("is larger than %1 bytes").arg(kLargestIniFile);
    return std::nullopt;
}

void Unusable(CachedFile &file, const QString &path, const QString &problem)
{
    file.usable = false;
    LogDebugEvent(QStringLiteral("The settings file \"%1\" %2: it is left alone and the built-in settings are used.")
                      .arg(path, problem));
}

// Brings the kept contents up to date with the file: one stat, and a reading only when the
// file changed.
CachedFile &Current(const QString &path)
{
    std::shared_ptr<CachedFile> &slot = g_files[path];
    if (!slot)
        slot = std::make_shared<CachedFile>();
    CachedFile &file = *slot;
    const QByteArray local = QFile::encodeName(path);
    struct stat st = {};
    const FileSignature now = ::stat(local.constData(), &st) == 0 ? FileSignature::Of(st) : FileSignature();
    if (file.loaded && !file.recentlyChanged && file.signature == now)
        return file;
    file.loaded = true;
    file.recentlyChanged = now.exists && now.recentlyChanged();
    file.signature = now;
    file.usable = true;
    file.document.clear();
    if (!now.exists)
        return file;
    if (const std::optional<QString> problem = ProblemOf(st)) {
        Unusable(file, path, *problem);
        return file;
    }
    // Not blocking, and checked again once open: the name may have been replaced since.
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.usable = false; // unreadable: a write would lose what it holds
        return file;
    }
    struct stat opened = {};
    std::optional<QString> problem;
    if (::fstat(fd, &opened) != 0)
        problem = QStringLiteral("cannot be read");
    else
        problem = ProblemOf(opened);
    QByteArray bytes;
    if (!problem) {
        bytes.resize(opened.st_size);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        file.signature = FileSignature::Of(opened);
    }
    ::close(fd);
    if (problem) {
        Unusable(file, path, *problem);
        return file;
    }
    file.document.parse(bytes);
    return file;
}

} // namespace

QString ReadIniValue(const QString &section, const QString &key, const QString &filePath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const CachedFile &file = Current(filePath);
    return file.document.value(section, key).trimmed();
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &filePath,
                   QString *reason)
{
    if (!IniDocument::Storable(section) || !IniDocument::Storable(key) || !IniDocument::Storable(value)) {
        LogDebugEvent(QStringLiteral("[%1] %2 was not written to the settings file: its value holds a line break.")
                          .arg(section, key));
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // A read-only (or unreadable) settings file is made readable and writable first.
    const QByteArray local = QFile::encodeName(filePath);
    struct stat st = {};
    const mode_t ownerReadWrite = S_IRUSR | S_IWUSR;
    if (::stat(local.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & ownerReadWrite) != ownerReadWrite)
        ::chmod(local.constData(), (st.st_mode & 07777) | ownerReadWrite);
    CachedFile &file = Current(filePath);
    if (!file.usable)
        return false;
    if (file.document.has(section, key) && file.document.value(section, key) == value)
        return true;
    if (const std::optional<QString> refusal = WriteTargetRefusal(filePath)) {
        LogDebugEvent(*refusal);
        if (reason)
            *reason = *refusal;
        return false;
    }
    file.document.setValue(section, key, value);
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    const std::optional<QString> failure = WriteFileSafely(filePath, file.document.toBytes());
    // Read again at the next access: after a failure the kept contents are not the file's, and
    // after a success the file has a new signature.
    file.loaded = false;
    if (failure) {
        LogDebugEvent(QStringLiteral("The settings file \"%1\" could not be written: %2").arg(filePath, *failure));
        if (reason)
            *reason = *failure;
        return false;
    }
    return true;
}
