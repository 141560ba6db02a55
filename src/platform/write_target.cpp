/*
 * Decides from the file's type whether a path may be written or read, without opening it. The
 * Problem functions look at the name itself with lstat() and follow a link with stat(), so the
 * answer can tell a device from a link to one; KindOf() supplies the noun. The Refusal functions
 * wrap that phrase in a full sentence. An empty result means no objection to the type, not that
 * opening will succeed.
 */
#include "write_target.h"

#include "local_file_name.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Gives no value for a regular file, else a phrase that must read well after both "is" and "is a
// link to". Links are resolved before it is called.
std::optional<QString> KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return QCoreApplication::translate("WriteTarget", "a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("WriteTarget", "a device");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("WriteTarget", "a named pipe");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("WriteTarget", "a socket");
    return QCoreApplication::translate("WriteTarget", "not a regular file");
}

} // namespace

std::optional<QString> WriteTargetProblem(const QString &path)
{
    if (path.isEmpty())
        return QCoreApplication::translate("WriteTarget", "is no file name");
    const QByteArray local = LocalFileName(path);
    struct stat own = {};
    // Any lstat() failure ends here, not just a missing name; such errors are not reported by this
    // check.
    if (::lstat(local.constData(), &own) != 0)
        return std::nullopt; // nothing there yet: a new name
    if (!S_ISLNK(own.st_mode)) {
        if (const std::optional<QString> kind = KindOf(own.st_mode))
            return QCoreApplication::translate("WriteTarget", "is %1").arg(*kind);
        return std::nullopt;
    }
    struct stat target = {};
    if (::stat(local.constData(), &target) != 0) {
        // Links that lead back to themselves name no file and never will.
        if (errno == ELOOP)
            return QCoreApplication::translate("WriteTarget", "is a link that leads in a loop");
        return std::nullopt; // a dangling link: writing creates its target as a file
    }
    if (const std::optional<QString> kind = KindOf(target.st_mode))
        return QCoreApplication::translate("WriteTarget", "is a link to %1").arg(*kind);
    return std::nullopt;
}

std::optional<QString> WriteTargetRefusal(const QString &path)
{
    // An empty path gets its own sentence, since the pattern below would quote an empty name.
    if (path.isEmpty())
        return QCoreApplication::translate("WriteTarget", "No file name was given.");
    const std::optional<QString> problem = WriteTargetProblem(path);
    if (!problem)
        return std::nullopt;
    // One arg() call fills both places at once, so a "%2" inside the file name stays as it is.
    return QCoreApplication::translate("WriteTarget", "\"%1\" %2, not a file.").arg(path, *problem);
}

std::optional<QString> ReadSourceProblem(const QString &path)
{
    const QByteArray local = LocalFileName(path);
    struct stat own = {};
    // Unlike for writing, an empty path is no problem here, and testing it first keeps it away
    // from lstat().
    if (path.isEmpty() || ::lstat(local.constData(), &own) != 0)
        return std::nullopt;
    if (!S_ISLNK(own.st_mode)) {
        if (const std::optional<QString> kind = KindOf(own.st_mode))
            return QCoreApplication::translate("WriteTarget", "is %1").arg(*kind);
        return std::nullopt;
    }
    struct stat target = {};
    if (::stat(local.constData(), &target) != 0)
        return errno == ELOOP ? std::optional<QString>(QCoreApplication::translate("WriteTarget", "is a link that leads in a loop"))
                              : std::nullopt;
    if (const std::optional<QString> kind = KindOf(target.st_mode))
        return QCoreApplication::translate("WriteTarget", "is a link to %1").arg(*kind);
    return std::nullopt;
}

std::optional<QString> ReadSourceRefusal(const QString &path)
{
    const std::optional<QString> problem = ReadSourceProblem(path);
    if (!problem)
        return std::nullopt;
    return QCoreApplication::translate("WriteTarget", "\"%1\" %2, not a file.").arg(path, *problem);
}
