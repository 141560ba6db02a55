#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

// Handles pending window events, but not more often than every intervalMs: a yield that comes
// sooner than a screen refresh after the last one only costs a repaint nobody sees. For the one
// loop that must show progress between its steps on the window's thread (the remove wizard's
// run); everything longer runs on worker threads.
inline std::function<void()> ThrottledYield(int intervalMs = 15)
{
    auto last = std::make_shared<QElapsedTimer>();
    return [last, intervalMs] {
        if (last->isValid() && last->elapsed() < intervalMs)
            return;
        QCoreApplication::processEvents();
        last->start();
    };
}
