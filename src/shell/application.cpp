#include "application.h"

#include <QApplication>

int RunSplicewell(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}
