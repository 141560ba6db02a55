/*
 * Answers free space queries with one settable number, whatever the path, and logs the paths asked
 * about.
 */
#pragma once
#include "disk_space.h"

#include <QStringList>

class FakeDiskSpace : public DiskSpace
{
public:
    double freeBytes(const QString &path) override
    {
        asked.append(path);
        return bytes;
    }
    QString rootPath(const QString &) override { return root; }
    double bytes = 1e12;
    QString root = QStringLiteral("/");
    QStringList asked;
};
