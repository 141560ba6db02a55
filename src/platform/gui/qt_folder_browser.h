/*
 * Implements FolderBrowser with a modal QFileDialog; cancelling gives an empty path.
 */
#pragma once
#include "folder_browser.h"

class QtFolderBrowser : public FolderBrowser
{
public:
    QString browseForFolder(const QString &title) override;
};
