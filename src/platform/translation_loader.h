#pragma once
#include <QString>

// Installs the program's translation for the user's language from the data folder's
// translations/ (splicewell_<language>.qm), then Qt's own for its standard dialogs' buttons.
// Without a file for the language every text stays as written. Call once the application
// object exists.
void InstallTranslations();

// Where the program looks for its .qm files.
QString TranslationsFolder();
