#pragma once
#include <QString>

// Private-profile style access: names match without regard to case, an absent value reads as
// "", a read returns at most 254 characters, a write creates the file, section and key.
QString ReadIniValue(const QString &section, const QString &key, const QString &filePath);
void WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &filePath);
