#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// Requests to the desktop. Callers never rely on the outcome.
class ShellLauncher
{
public:
    virtual ~ShellLauncher() = default;
    virtual bool openFile(const QString &path) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool showProperties(const QString &path) = 0;
    virtual bool showInFolder(const QString &path) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The desktop entry ("vlc.desktop") that opens the file by default; empty when unknown.
    virtual QString defaultApplication(const QString &path) = 0;
};
