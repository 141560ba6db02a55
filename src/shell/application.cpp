#include "application.h"

#include "application_settings.h"
#include "main_window.h"
#include "message_boxes.h"
#include "platform_services.h"
#include "program_arguments.h"
#include "qt_platform.h"
#include "splashscreen.h"
#include "tips_window.h"
#include "translation_loader.h"

#include <QApplication>
#include <QIcon>
#include <QTextStream>

int RunSplicewell(int argc, char *argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto read = [&](const QStringList &commandLine) {
        return ReadProgramArguments(
            QStringLiteral("splicewell"),
            QStringLiteral("Joins several audio files (WMA, MP3, WAV) or video files (WMV, MPG, MPEG) into one."),
            QStringLiteral("[/debug | LIST.swl | MEDIA...]"),
            QStringLiteral("/debug writes a debug log. A list file is opened; media files start a list of the type "
                           "they fit (or are added to the list file given with them). Qt's standard options "
                           "(-style, -platform, ...) are taken too."),
            commandLine, out, err);
    };
    const QStringList commandLine = ArgumentList(argc, argv);
    if (!HasDisplay(commandLine)) {
        // Help, the version and wrong options are answered without a display.
        const ProgramArguments arguments = read(WithoutQtOptions(commandLine));
        if (arguments.exitCode)
            return *arguments.exitCode;
        err << "splicewell: no display found; Splicewell needs a desktop. To join files without one, use "
               "splicewell-join.\n";
        return 1;
    }

    // QApplication takes its own options (-style Fusion, -platform xcb, ...) out of argv first.
    QApplication app(argc, argv);
    const ProgramArguments arguments = read(ArgumentList(argc, argv));
    if (arguments.exitCode)
        return *arguments.exitCode;
    QApplication::setApplicationName(QStringLiteral("Splicewell"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    // The program ends through its main window, not when the splash disappears.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTranslations();

    QtPlatform platform;
    // Shown after the command that wrote the setting, not inside it.
    MessageBoxes *messages = platform.services().messages;
    SetSettingsWriteFailureHandler([&app, messages](const QString &path, const QString &reason) {
        QMetaObject::invokeMethod(&app, [messages, path, reason] {
            messages->ask(QCoreApplication::translate("Application", "Your settings could not be saved to:\n%1\n\n%2\n\n"
                                                                     "The file keeps the settings it had.")
                              .arg(path, reason),
                          MessageIcon::Warning);
        }, Qt::QueuedConnection);
    });
    Splashscreen splash(platform.services(), arguments.positional);
    // Ending discards every other window at once, without their own close handling.
    QObject::connect(&splash, &Splashscreen::exitRequested, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    splash.load();
    return app.exec();
}
