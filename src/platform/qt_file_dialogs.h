#pragma once
#include "file_dialogs.h"

class QtFileDialogs : public FileDialogs
{
public:
    QStringList getOpenFileNames(const FileDialogRequest &request) override;
    QString getSaveFileName(const FileDialogRequest &request) override;

    // "WMA Files|*.wma|All Files (*.*)|*.*" -> "WMA Files (*.wma);;All Files (*.*) (*)"
    static QString toQtFilter(const QString &filter);
};
