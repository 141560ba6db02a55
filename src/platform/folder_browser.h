#pragma once
#include <QString>

class FolderBrowser
{
public:
    virtual ~FolderBrowser() = default;
    // The chosen folder's full path, or empty when cancelled.
    virtual QString browseForFolder(const QString &title) = 0;
};
