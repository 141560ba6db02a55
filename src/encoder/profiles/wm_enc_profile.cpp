/*
 * Loads a profile file into the object, storing it only once reading and checking have succeeded,
 * so a failed load changes nothing.
 */
#include "wm_enc_profile.h"

#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "prx_file_reader.h"

#include <QFileInfo>

void WMEncProfile2::LoadFromFile(const QString &path)
{
    const PrxProfile profile = ReadPrxFile(path);
    try {
        CheckProfileSettings(profile.settings);
    } catch (const EncoderError &error) {
        throw EncoderError(error.number(), QStringLiteral("The profile file \"%1\": %2").arg(path, error.description()));
    }
    // A nameless "a.b.prx" is called "a.b".
    name_ = profile.name.isEmpty() ? QFileInfo(path).completeBaseName() : profile.name;
    settings_ = profile.settings;
}
