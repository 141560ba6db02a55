#pragma once
#include "profile_settings.h"

#include <QByteArray>
#include <QString>

// The .prx text for these settings: a "profile" element with one audio "streamconfig" and,
// with video, one video "streamconfig". OutputProfile::FromFile reads it back.
QByteArray FormatPrxText(const ProfileSettings &settings, const QString &name);

// Writes the profile file. Throws EncoderError for settings the engine cannot write
// (see CheckProfileSettings) or ErrorProfileNotWritten when the file cannot be written.
void WritePrxFile(const ProfileSettings &settings, const QString &name, const QString &path);
