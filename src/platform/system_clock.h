/*
 * Reads the real time: a wall clock that can jump, and a steady one where only differences between
 * readings mean something.
 */
#pragma once
#include "clock.h"

#include <chrono>

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMilliseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
