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
    const ProgramArguments arguments = ReadProgramArguments(
        QStringLiteral("splicewell-profile-editor"),
        QStringLiteral("Makes custom output profiles (.prx) for Splicewell's joins."), QString(), QString(),
        ArgumentList(argc, argv), out, err);
    if (arguments.exitCode)
        return *arguments.exitCode;
    if (!HasDisplay()) {
        err << "splicewell-profile-editor: no display found; the profile editor needs a desktop.\n";
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Splicewell Profile Editor"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    InstallTranslations();
    QtPlatform platform;
    ProfileEditorWindow window(platform.services());
    window.adjustSize();
    CenterOnScreen(&window);
    window.show();
    return app.exec();
}
