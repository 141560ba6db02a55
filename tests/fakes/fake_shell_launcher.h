/*
 * Takes launch requests without starting anything: the open, show and start calls go through
 * record(), which logs them in one list in call order and gives them the same result.
 */
#pragma once
#include "shell_launcher.h"

#include <QList>

// Records every request; answers with `result`.
class FakeShellLauncher : public ShellLauncher
{
public:
    struct Request
    {
        QString kind; // "openFile", "openUrl", "showProperties", "showInFolder", "startDetached"
        QString target;
        QStringList arguments;
    };

    bool openFile(const QString &path) override { return record("openFile", path); }
    // The target is logged in the readable form of toString(), which may differ from the fully
    // encoded address.
    bool openUrl(const QUrl &url) override { return record("openUrl", url.toString()); }
    bool showProperties(const QString &path) override { return record("showProperties", path); }
    bool showInFolder(const QString &path) override { return record("showInFolder", path); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return record("startDetached", program, arguments);
    }

    // Leaves requests untouched and gives the same entry whatever is asked.
    QString defaultApplication(const QString &) override { return defaultEntry; }

    QList<Request> requests;
    bool result = true;
    QString defaultEntry = QStringLiteral("player.desktop");

private:
    bool record(const char *kind, const QString &target, const QStringList &arguments = {})
    {
        requests.append({QString::fromLatin1(kind), target, arguments});
        return result;
    }
};
