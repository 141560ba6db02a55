#pragma once
#include <QString>

// The per-user settings folder, chosen at start-up; no trailing "/".
QString ApplicationSettingsPath();
void SetApplicationSettingsPath(const QString &path);
// ApplicationSettingsPath() + "/Settings.ini", built anew at each access.
QString SettingsFilePath();

// Shortcuts over the settings file.
QString ReadSetting(const QString &section, const QString &key);
void WriteSetting(const QString &section, const QString &key, const QString &value);
