#pragma once
#include <QString>

// Where the user's own .prx files are kept: <data folder>/Corvane/Splicewell/Profiles/.
QString CustomProfilesFolder();
// The profile editor installed beside the running program.
QString ProfileEditorPath();
