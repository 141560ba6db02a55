#include "qt_folder_browser.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

QString QtFolderBrowser::browseForFolder(const QString &title)
{
    // The first line is the dialog's caption; what follows is a hint ("Supported Filetypes:
    // *.wma;*.mp3;*.wav"), which a window title would cut off. The hint goes where the dialog
    // names its file types, and the folder's files of those types are listed with the
    // subfolders, so the user sees what a folder would add before choosing it.
    const qsizetype lineBreak = title.indexOf(QLatin1Char('\n'));
    const QString caption = lineBreak < 0 ? title : title.left(lineBreak);
    const QString hint = lineBreak < 0 ? QString() : title.mid(lineBreak + 1).simplified();

    QFileDialog dialog(QApplication::activeWindow(), caption);
    dialog.setFileMode(QFileDialog::Directory);
    if (!hint.isEmpty()) {
        QStringList patterns;
        static const QRegularExpression pattern(QStringLiteral("\\*\\.[^;\\s]+"));
        for (auto match = pattern.globalMatch(hint); match.hasNext();)
            patterns << match.next().captured();
        if (!patterns.isEmpty()) {
            // Desktop portals show folders only; the program's own dialog can show both.
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            dialog.setOption(QFileDialog::ShowDirsOnly, false);
            dialog.setOption(QFileDialog::HideNameFilterDetails, true);
            dialog.setNameFilter(hint + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
        }
    } else {
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
