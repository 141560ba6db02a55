#include "media_info_report.h"

#include "media_info_handle.h"

#include <QFileInfo>

QString MediaInfoReport(const QString &path)
{
    // Pipes and devices would block the reading; they have no media report.
    if (!QFileInfo(path).isFile())
        return {};
    MediaInfoHandle info;
    return info.readReport(path);
}
