/*
 * Shows the profile editor window, or answers on the terminal and exits. One lambda reads the
 * arguments on either of two paths: without a display, before any QApplication exists and with
 * Qt's options filtered out; with a display, after QApplication has taken its own options from
 * argv. On both paths a set exitCode ends the program before a window is made.
 */
#include "profile_editor_window.h"
#include "program_arguments.h"
#include "qt_platform.h"
#include "translation_loader.h"
#include "window_placement.h"

#include <QApplication>
#include <QIcon>
#include <QTextStream>

// The output profile editor that the join's settings dialog starts.
int main(int argc, char *argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto read = [&](const QStringList &commandLine) {
        return ReadProgramArguments(
            QStringLiteral("splicewell-profile-editor"),
            QStringLiteral("Makes custom output profiles (.prx) for Splicewell's joins. Qt's standard options "
                           "(-style, -platform, ...) are taken too."),
            QString(), QString(), commandLine, out, err);
    };
    const QStringList commandLine = ArgumentList(argc, argv);
    if (!HasDisplay(commandLine)) {
        // Help, the version and wrong options are answered without a display.
        const ProgramArguments arguments = read(WithoutQtOptions(commandLine));
        // The test is whether there is a value, so an exit code of 0 ends the program here too.
        if (arguments.exitCode)
            return *arguments.exitCode;
        err << "splicewell-profile-editor: no display found; the profile editor needs a desktop.\n";
        return 1;
    }

    // QApplication takes its own options (-style Fusion, -platform xcb, ...) out of argv first.
    QApplication app(argc, argv);
    const ProgramArguments arguments = read(ArgumentList(argc, argv));
    if (arguments.exitCode)
        return *arguments.exitCode;
    QApplication::setApplicationName(QStringLiteral("Splicewell Profile Editor"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    InstallTranslations();
    // Declared before the window that uses its services: locals are destroyed in reverse order, so
    // platform outlives window.
    QtPlatform platform;
    ProfileEditorWindow window(platform.services());
    window.adjustSize();
    CenterOnScreen(&window);
    window.show();
    return app.exec();
}
