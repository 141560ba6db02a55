#pragma once
#include <QString>
#include "list_type.h"
#include <QStringList>

class ProfileCollection;
class WMEncProfile;

// The entries the output settings dialog lists for one list type, and which one to select.
struct ExistingProfileChoices
{
    QStringList entries;   // shortened names, in the collection's order
    int defaultIndex = -1; // -1 when the default profile is not installed
};

// Keeps the profiles whose names hold the list type's phrase, shortened to its abbreviation.
ExistingProfileChoices ListExistingProfiles(const QStringList &profileNames, ListType listType);
// The name the dialog shows for a profile, whatever the list type.
QString ShortenedProfileName(const QString &name);
// The first built-in profile whose shortened name is exactly shortenedName; nullptr when none.
const WMEncProfile *FindExistingProfile(ProfileCollection &profiles, const QString &shortenedName);
// Names of every built-in profile, in the collection's order.
QStringList ProfileNames(ProfileCollection &profiles);
