#pragma once
#include <QString>

// MediaInfo's full text report of a file (its default form, every stream and field), or an
// empty text when the library cannot read it.
QString MediaInfoReport(const QString &path);
