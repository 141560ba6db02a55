/*
 * Reads and writes single values in the Settings.ini of the folder held here, which must be set
 * before the first access. WriteSetting() logs each failure of the file but calls the handler just
 * for the first in a row, until a write succeeds; the mutex guards the handler and that flag.
 */
#include "application_settings.h"

#include "ini_file.h"


#include <QtGlobal>
#include <mutex>

namespace {
QString g_settingsPath;
std::mutex g_failureMutex;
SettingsWriteFailureHandler g_failureHandler;
bool g_failureReported = false;
}

QString ApplicationSettingsPath()
{
    return g_settingsPath;
}

void SetApplicationSettingsPath(const QString &path)
{
    g_settingsPath = path;
}

QString SettingsFilePath()
{
    return g_settingsPath + QStringLiteral("/Settings.ini");
}

QString ReadSetting(const QString &section, const QString &key)
{
    return ReadIniValue(section, key, SettingsFilePath());
}

void WriteSetting(const QString &section, const QString &key, const QString &value)
{
    const QString path = SettingsFilePath();
    QString reason;
    const bool written = WriteIniValue(section, key, value, path, &reason);
    SettingsWriteFailureHandler handler;
    {
        std::lock_guard lock(g_failureMutex);
        if (written || reason.isEmpty()) {
            // A value that cannot be stored (a line break) is no failure of the file.
            if (written)
                g_failureReported = false;
            return;
        }
        qWarning("The settings file \"%s\" could not be written: %s", qUtf8Printable(path), qUtf8Printable(reason));
        if (g_failureReported)
            return;
        g_failureReported = true;
        // Copied under the lock and called after its release, so the handler may itself write a
        // setting or install another handler without a deadlock.
        handler = g_failureHandler;
    }
    if (handler)
        handler(path, reason);
}

void SetSettingsWriteFailureHandler(SettingsWriteFailureHandler handler)
{
    std::lock_guard lock(g_failureMutex);
    g_failureHandler = std::move(handler);
    // A new handler hears of the next failure even if an earlier one was already reported.
    g_failureReported = false;
}
