#pragma once
#include "application_settings.h"
#include "fake_platform.h"
#include "list_layout.h"
#include "main_window.h"
#include "media_list.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// The base of the main window's tests: a window on fake platform services, its settings in a
// folder of their own, with an empty audio list. The test's init() opens it, cleanup() closes it.
class MainWindowTest : public QObject
{
protected:
    QTemporaryDir temp_;
    FakePlatform *fake_ = nullptr;
    MainWindow *window_ = nullptr;

    // Shows a new window and starts an empty audio list in it; with waitActive, only once the
    // window is active (false when it never became so).
    bool openWindow(bool waitActive = false)
    {
        SetApplicationSettingsPath(temp_.path());
        fake_ = new FakePlatform;
        window_ = new MainWindow(fake_->services());
        window_->show();
        if (waitActive && !QTest::qWaitForWindowActive(window_))
            return false;
        StartNewList(window_->context(), ListType::Audio);
        return true;
    }
    void closeWindow()
    {
        delete window_;
        window_ = nullptr;
        delete fake_;
        fake_ = nullptr;
    }

    MediaList &list() { return window_->list(); }
    // Items of those names, their files in the test's folder (whether or not they exist).
    void addItems(const QStringList &names)
    {
        for (const QString &name : names) {
            QStringList cells(list().columns().size());
            cells[0] = name;
            cells[MediaList::kFilepathColumn] = temp_.filePath(name);
            list().appendItem(cells);
        }
    }
};
