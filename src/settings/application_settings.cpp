#include "application_settings.h"

#include "ini_file.h"

namespace {
QString g_settingsPath;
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
    WriteIniValue(section, key, value, SettingsFilePath());
}
