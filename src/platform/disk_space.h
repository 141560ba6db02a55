#pragma once
#include <QString>

class DiskSpace
{
public:
    virtual ~DiskSpace() = default;
    // Bytes available to the user on the file system holding path; 0 when it cannot be asked.
    virtual double freeBytes(const QString &path) = 0;
    // The root of the file system holding path, ending in "/".
    virtual QString rootPath(const QString &path) = 0;
};
