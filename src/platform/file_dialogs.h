#pragma once
#include <QString>
#include <QStringList>

// What a file dialog is shown with. The filter uses the "Description|pattern;pattern|..." form
// that the program's texts are written in; the Qt implementation converts it.
struct FileDialogRequest
{
    QString title;
    QString initialFolder;
    QString filter;
    // The description of the filter entry selected when the dialog opens; the first when empty.
    QString selectedFilter;
    bool multiSelect = false;
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // Chosen full paths in the dialog's order; empty when cancelled.
    virtual QStringList getOpenFileNames(const FileDialogRequest &request) = 0;
    // Chosen full path; empty when cancelled. Never asks about replacing, never adds an extension.
    virtual QString getSaveFileName(const FileDialogRequest &request) = 0;
};
