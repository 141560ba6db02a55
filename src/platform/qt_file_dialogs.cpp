/*
 * Shows Qt's open and save dialogs over the active window and hands back plain paths. Both methods
 * first turn the request's "name|patterns" filter into Qt's form with toQtFilter(), and a
 * cancelled dialog gives an empty list or string.
 */
#include "qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

QString QtFileDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Names and patterns alternate, so the step is two, and a last name without patterns is
    // dropped. "Media|*.wma;*.wmv" becomes "Media (*.wma *.wmv)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            // As a wildcard, "*.*" asks for a dot in the name, which would hide files without an
            // extension.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        entries << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList QtFileDialogs::getOpenFileNames(const FileDialogRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    const QString filter = toQtFilter(request.filter);
    if (request.multiSelect)
        return QFileDialog::getOpenFileNames(parent, request.title, request.initialFolder, filter);
    const QString path = QFileDialog::getOpenFileName(parent, request.title, request.initialFolder, filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString QtFileDialogs::getSaveFileName(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder,
                       toQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
