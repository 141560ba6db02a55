#include "profile_editor_window.h"
#include "qt_platform.h"

#include <QApplication>

// The output profile editor that the join's settings dialog starts.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Splicewell Profile Editor"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QtPlatform platform;
    ProfileEditorWindow window(platform.services());
    window.show();
    return app.exec();
}
