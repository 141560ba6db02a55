/*
 * Loads a profile file, assigning the members only after reading and checking, so a throw keeps
 * the old profile.
 */
#include "wm_enc_profile.h"

#include "encoder_capabilities.h"
#include "prx_file_reader.h"

#include <QFileInfo>

void WMEncProfile2::LoadFromFile(const QString &path)
{
    const PrxProfile profile = ReadPrxFile(path);
    CheckProfileSettings(profile.settings);
    name_ = profile.name.isEmpty() ? QFileInfo(path).completeBaseName() : profile.name;
    settings_ = profile.settings;
}
