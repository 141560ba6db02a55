/*
 * Turns the long names of built-in encoder profiles into the short ones the user sees, and finds a
 * profile again from its short name. The short form is the only key between the two directions, so
 * listing and searching must replace the same phrases with the same abbreviations.
 */
#include "existing_profiles.h"

#include "wm_encoder.h"

namespace {
const QString kAudioPhrase = QStringLiteral("Windows Media Audio");
const QString kVideoPhrase = QStringLiteral("Windows Media Video");
} // namespace

ExistingProfileChoices ListExistingProfiles(const QStringList &profileNames, ListType listType)
{
    QString phrase = kVideoPhrase;
    QString abbreviation = QStringLiteral("WMV");
    QString defaultEntry = QStringLiteral("WMV 8 for Local Area Network (768 Kbps)");
    if (listType == ListType::Audio) {
        phrase = kAudioPhrase;
        abbreviation = QStringLiteral("WMA");
        defaultEntry = QStringLiteral("WMA 8 for ISDN (Better than CD quality, 128 Kbps)");
    }

    ExistingProfileChoices choices;
    for (const QString &name : profileNames) {
        // Names without the phrase are skipped, so positions in entries can differ from those in
        // profileNames.
        if (!name.contains(phrase, Qt::CaseSensitive))
            continue;
        QString shortened = name;
        shortened.replace(phrase, abbreviation, Qt::CaseSensitive);
        choices.entries.append(shortened);
        // The entry has just been appended, so its index is the size less one: a match kept third
        // gives 2. With duplicates the last match wins.
        if (shortened == defaultEntry)
            choices.defaultIndex = static_cast<int>(choices.entries.size()) - 1;
    }
    return choices;
}

QString ShortenedProfileName(const QString &name)
{
    QString shortened = name;
    shortened.replace(kAudioPhrase, QStringLiteral("WMA"), Qt::CaseSensitive);
    shortened.replace(kVideoPhrase, QStringLiteral("WMV"), Qt::CaseSensitive);
    return shortened;
}

const WMEncProfile *FindExistingProfile(ProfileCollection &profiles, const QString &shortenedName)
{
    // Compares whole short names, so case and spacing must match exactly.
    for (int index = 0; index < profiles.Count(); ++index) {
        const WMEncProfile &profile = profiles.Item(index);
        if (ShortenedProfileName(profile.Name()) == shortenedName)
            return &profile;
    }
    return nullptr;
}

QStringList ProfileNames(ProfileCollection &profiles)
{
    QStringList names;
    for (int index = 0; index < profiles.Count(); ++index)
        names.append(profiles.Item(index).Name());
    return names;
}
