#pragma once
#include <QStringList>

// The profiles a list type can be joined with, as the output settings dialog lists them, and
// which one it selects.
struct ProfileChoices
{
    QStringList entries;   // short names, in the profiles' order
    int defaultIndex = -1; // -1 when the list type's default profile is not among them
};
