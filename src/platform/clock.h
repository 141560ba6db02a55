#pragma once
#include <QDateTime>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // A count of milliseconds that only ever goes forward (not the time of day), for measuring
    // how long something took.
    virtual qint64 steadyMilliseconds() const = 0;
};
