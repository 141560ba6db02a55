/*
 * Hands files, folders and URLs to the desktop. Plain opening goes through QDesktopServices, while
 * properties and showing a file in its folder go to the file manager over D-Bus. The D-Bus call
 * and the xdg-mime query block the calling thread, each with a time limit.
 */
#include "qt_shell_launcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace {

// Serves as both the D-Bus service name and the interface name.
const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// Asks the desktop's file manager over D-Bus; false when none is registered or it refuses.
bool callFileManager(const QString &method, const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(kFileManagerService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService,
                                                      QStringLiteral("/org/freedesktop/FileManager1"),
                                                      kFileManagerService, method);
    // Both methods used here take a list of URIs and a startup id, which may be empty.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Waits up to three seconds; an error reply or a timeout is not a ReplyMessage and so counts
    // as a refusal.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool QtShellLauncher::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtShellLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// There is no fallback here: without a willing file manager the result is false.
bool QtShellLauncher::showProperties(const QString &path)
{
    return callFileManager(QStringLiteral("ShowItemProperties"), path);
}

bool QtShellLauncher::showInFolder(const QString &path)
{
    if (callFileManager(QStringLiteral("ShowItems"), path))
        return true;
    // Opens the containing folder instead, without the file being selected in it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool QtShellLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    // The arguments go over as a list with no shell between, so spaces need no quoting. The
    // program outlives this one.
    return QProcess::startDetached(program, arguments);
}

QString QtShellLauncher::defaultApplication(const QString &path)
{
    // What xdg-open would start: the default entry for the file's type, as the desktop keeps it.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // This also fails when xdg-mime cannot be started; the result is then empty.
    if (!query.waitForFinished(3000)) {
        query.kill();
        // Gives the killed process time to end before the QProcess is destroyed.
        query.waitForFinished(1000);
        return {};
    }
    // The output ends in a line break: "player.desktop\n" becomes "player.desktop".
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}
