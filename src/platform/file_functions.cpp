/*
 * Answers questions about paths and finds the folders the program works with. The installation
 * prefix and the default data folder are both derived from the running binary's folder. The
 * per-user folder is created by CreateDirectoryChain() and then checked, since that function
 * reports no failure.
 */
#include "file_functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

bool DirectoryExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

void CreateDirectoryChain(const QString &path)
{
    QString chain = path;
    if (chain.endsWith(QLatin1Char('/')) && chain.size() > 1)
        chain.chop(1);
    if (chain.isEmpty())
        return;
    const bool absolute = chain.startsWith(QLatin1Char('/'));
    const QStringList parts = chain.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For "/a/b" the prefix grows from "/" to "/a" to "/a/b"; a relative path starts empty, so no
    // slash is put before its first part.
    QString prefix = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
        prefix += part;
        if (!DirectoryExists(prefix))
            QDir().mkdir(prefix);
    }
}

bool FileNameIsUnreachable(const QString &path)
{
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return false;
    // lstat does not follow links, so a dangling link whose name really contains U+FFFD still
    // counts as reachable.
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0;
}

QString SpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::ApplicationData: {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative value is treated as unset, since it would make the folder depend on the
        // working directory.
        if (base.isEmpty() || !QDir::isAbsolutePath(base))
            base = QDir::homePath() + QStringLiteral("/.local/share");
        CreateDirectoryChain(base);
        return DirectoryExists(base) ? base : QString();
    }
    case SpecialFolder::ProgramFiles: {
        QDir dir(ProgramBinaryFolder());
        // A binary in "/opt/x/bin" gives "/opt/x"; one outside a "bin" folder gives its own
        // folder.
        if (dir.dirName() == QLatin1String("bin"))
            dir.cdUp();
        return dir.absolutePath();
    }
    }
    return {};
}

QString ProgramBinaryFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString ProgramDataFolder()
{
    const QString overridden = qEnvironmentVariable("SPLICEWELL_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QDir::cleanPath(ProgramBinaryFolder() + QStringLiteral("/../share/splicewell"));
}
