#pragma once
#include "file_dialogs.h"

class QtFileDialogs : public FileDialogs
{
public:
    QStringList getOpenFileNames(const FileDialogRequest &request) override;
    QString getSaveFileName(const FileDialogRequest &request) override;

    // "WMA Files|*.wma|All Supported Files (*.wma;*.mp3)|*.wma;*.mp3|All Files (*.*)|*.*" ->
    // "WMA Files (*.wma);;All Supported Files (*.wma *.mp3);;All Files (*)"
    static QString toQtFilter(const QString &filter);
    // The Qt form of the entry of filter with that description; empty when there is none.
    static QString toQtSelectedFilter(const QString &filter, const QString &description);
};
