#pragma once
#include <QString>
#include <functional>

// The per-user settings folder, chosen at start-up; no trailing "/".
QString ApplicationSettingsPath();
void SetApplicationSettingsPath(const QString &path);
// ApplicationSettingsPath() + "/Settings.ini", built anew at each access.
QString SettingsFilePath();

// Shortcuts over the settings file.
QString ReadSetting(const QString &section, const QString &key);
// A write that fails keeps the old file, logs a warning and tells the failure handler.
void WriteSetting(const QString &section, const QString &key, const QString &value);

// Told when the settings file could not be written (the file and the reason), once until a
// later write succeeds again, so a full disk does not bring a message for every setting.
using SettingsWriteFailureHandler = std::function<void(const QString &filePath, const QString &reason)>;
void SetSettingsWriteFailureHandler(SettingsWriteFailureHandler handler);
