/*
 * Logs each title and hands out the queued folders in order, then empty strings once they run out.
 */
#pragma once
#include "folder_browser.h"

#include <QStringList>

class FakeFolderBrowser : public FolderBrowser
{
public:
    QString browseForFolder(const QString &title) override
    {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList titles;
    QStringList answers;
};
