#pragma once
#include "application_settings.h"

#include <QFile>
#include <QTemporaryDir>

// A settings folder of the test's own; Settings.ini there starts absent.
class TestSettings
{
public:
    TestSettings() { reset(); }
    void reset()
    {
        SetApplicationSettingsPath(folder_.path());
        QFile::remove(SettingsFilePath());
    }
    bool write(const QByteArray &bytes)
    {
        QFile file(SettingsFilePath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir folder_;
};
