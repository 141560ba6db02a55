/*
 * Implements ShellLauncher with Qt's desktop services, D-Bus and xdg-mime; a true result means the
 * request was accepted, not that it had its effect.
 */
#pragma once
#include "shell_launcher.h"

class QtShellLauncher : public ShellLauncher
{
public:
    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    bool showProperties(const QString &path) override;
    bool showInFolder(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    QString defaultApplication(const QString &path) override;
};
