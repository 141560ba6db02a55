#pragma once
#include "profile_settings.h"

#include <QString>

// An output profile: a name for people and the settings a join writes with. Whether it makes an
// audio or a video file is in its settings (hasVideo), whatever its name says.
class OutputProfile
{
public:
    OutputProfile() = default;
    OutputProfile(const QString &name, const ProfileSettings &settings) : name_(name), settings_(settings) {}

    // A profile read from a .prx file, named after the file when the file gives no name. Throws
    // EncoderError for a missing, malformed or unsupported file, or settings the engine cannot
    // write.
    static OutputProfile FromFile(const QString &path);

    QString name() const { return name_; }
    const ProfileSettings &settings() const { return settings_; }
    bool hasVideo() const { return settings_.hasVideo; }

private:
    QString name_;
    ProfileSettings settings_;
};
