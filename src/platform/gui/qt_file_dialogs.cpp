#include "qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// One entry of a "Description|patterns" filter in Qt's form. Qt takes the patterns from the
// last parentheses, so a description that already shows them ("All Supported Files
// (*.wma;*.mp3;*.wav)") gets them in Qt's spelling instead of a second time. "*.*" means every
// file, also one without a dot.
QString QtFilterEntry(const QString &description, const QString &patternText)
{
    QStringList patterns = patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &pattern : patterns) {
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    const QString qtPatterns = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open > 0 && description.endsWith(QLatin1Char(')')))
        return description.left(open) + qtPatterns;
    return description + QLatin1Char(' ') + qtPatterns;
}

} // namespace

QString QtFileDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << QtFilterEntry(parts.at(i), parts.at(i + 1));
    return entries.join(QStringLiteral(";;"));
}

QString QtFileDialogs::toQtSelectedFilter(const QString &filter, const QString &description)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (parts.at(i) == description)
            return QtFilterEntry(parts.at(i), parts.at(i + 1));
    return {};
}

QStringList QtFileDialogs::getOpenFileNames(const FileDialogRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    const QString filter = toQtFilter(request.filter);
    QString selected = toQtSelectedFilter(request.filter, request.selectedFilter);
    if (request.multiSelect)
        return QFileDialog::getOpenFileNames(parent, request.title, request.initialFolder, filter, &selected);
    const QString path = QFileDialog::getOpenFileName(parent, request.title, request.initialFolder, filter, &selected);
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
