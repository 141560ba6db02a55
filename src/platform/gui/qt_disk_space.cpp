/*
 * Answers questions about the volume a path lies on, even before the file exists. Both methods
 * first climb to an existing folder, then ask QStorageInfo about it.
 */
#include "qt_disk_space.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The file to be written may not exist yet: ask about the nearest existing folder.
QString existingAncestor(const QString &path)
{
    QFileInfo info(path.trimmed());
    QString candidate = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // For "/data/new/out.wma" without a "new" folder this stops at "/data". A folder that is its
    // own parent ends the climb.
    while (!candidate.isEmpty() && !QFileInfo::exists(candidate)) {
        const QString parent = QFileInfo(candidate).absolutePath();
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return candidate;
}

} // namespace

double QtDiskSpace::freeBytes(const QString &path)
{
    QStorageInfo storage(existingAncestor(path));
    // Zero stands for an unknown amount as well as for a full disk.
    if (!storage.isValid() || !storage.isReady())
        return 0;
    const qint64 available = storage.bytesAvailable();
    return available < 0 ? 0 : static_cast<double>(available);
}

QString QtDiskSpace::rootPath(const QString &path)
{
    QStorageInfo storage(existingAncestor(path));
    QString root = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    // "/home" becomes "/home/", while "/" stays as it is.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}
