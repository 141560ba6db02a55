#include "application.h"

#include "main_window.h"
#include "qt_platform.h"
#include "splashscreen.h"
#include "tips_window.h"

#include <QApplication>
#include <QIcon>

int RunSplicewell(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Splicewell"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    // The program ends through its main window, not when the splash disappears.
    QApplication::setQuitOnLastWindowClosed(false);

    QtPlatform platform;
    Splashscreen splash(platform.services(), QApplication::arguments().mid(1));
    // Ending discards every other window at once, without their own close handling.
    QObject::connect(&splash, &Splashscreen::exitRequested, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    splash.load();
    return app.exec();
}
