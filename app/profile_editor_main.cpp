#include "profile_editor_window.h"
#include "qt_platform.h"
#include "window_placement.h"

#include <QApplication>
#include <QIcon>

// The output profile editor that the join's settings dialog starts.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Splicewell Profile Editor"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/splicewell.svg")));
    QtPlatform platform;
    ProfileEditorWindow window(platform.services());
    window.adjustSize();
    CenterOnScreen(&window);
    window.show();
    return app.exec();
}
