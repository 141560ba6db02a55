/*
 * Asks for a folder through Qt's dialog; cancelling gives an empty string.
 */
#include "qt_folder_browser.h"

#include <QApplication>
#include <QFileDialog>

QString QtFolderBrowser::browseForFolder(const QString &title)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}
