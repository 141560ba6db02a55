#pragma once
#include "profile_settings.h"

#include <QByteArray>
#include <QString>

// A profile as a .prx file describes it.
struct PrxProfile
{
    QString name;
    ProfileSettings settings;
};

// Read a .prx profile file (XML: a "profile" element with "streamconfig" elements). Throws
// EncoderError: ErrorProfileUnreadable, ErrorProfileMalformed, or ErrorUnsupportedCodec for
// a codec the engine cannot write. The settings are not range-checked here.
PrxProfile ReadPrxFile(const QString &path);
PrxProfile ParsePrxText(const QByteArray &text, const QString &fileName);
