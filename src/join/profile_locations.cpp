/*
 * Builds both paths as text without checking that they exist; without a data folder the profiles
 * path is empty.
 */
#include "profile_locations.h"

#include "file_functions.h"

QString CustomProfilesFolder()
{
    const QString data = SpecialFolderPath(SpecialFolder::ApplicationData);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/Corvane/Splicewell/Profiles/");
}

QString ProfileEditorPath()
{
    return ProgramBinaryFolder() + QStringLiteral("/splicewell-profile-editor");
}
