/*
 * Implements DiskSpace with QStorageInfo, also for paths not yet created.
 */
#pragma once
#include "disk_space.h"

class QtDiskSpace : public DiskSpace
{
public:
    double freeBytes(const QString &path) override;
    QString rootPath(const QString &path) override;
};
