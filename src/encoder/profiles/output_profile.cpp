/*
 * Makes a profile from a .prx file in two stages: the reader settles what the file says, then
 * CheckProfileSettings decides whether the engine can write it.
 */
#include "output_profile.h"

#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "prx_file_reader.h"

#include <QCoreApplication>
#include <QFileInfo>

OutputProfile OutputProfile::FromFile(const QString &path)
{
    const PrxProfile profile = ReadPrxFile(path);
    try {
        CheckProfileSettings(profile.settings);
    } catch (const EncoderError &error) {
        // Keeps the error's number, so callers still see its kind, and adds the file's path, which
        // the settings check does not know.
        throw EncoderError(error.number(),
                           QCoreApplication::translate("OutputProfile", "The profile file \"%1\": %2").arg(path, error.description()));
    }
    // completeBaseName drops only the last suffix: "talk.low.prx" gives "talk.low".
    return OutputProfile(profile.name.isEmpty() ? QFileInfo(path).completeBaseName() : profile.name, profile.settings);
}
