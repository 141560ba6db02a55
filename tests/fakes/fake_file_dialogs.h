/*
 * Replaces the file dialogs with two independent queues, one for opening and one for saving; each
 * call logs its request before using up the front answer.
 */
#pragma once
#include "file_dialogs.h"

#include <QList>

// Records each request and returns scripted choices (empty = cancelled).
class FakeFileDialogs : public FileDialogs
{
public:
    QStringList getOpenFileNames(const FileDialogRequest &request) override
    {
        openRequests.append(request);
        // takeFirst() needs a non-empty list, hence the check.
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString getSaveFileName(const FileDialogRequest &request) override
    {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    QList<QStringList> openAnswers;
    QStringList saveAnswers;
};
