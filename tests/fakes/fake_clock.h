/*
 * A clock that stands still: each time changes only when a test assigns it.
 */
#pragma once
#include "clock.h"

class FakeClock : public Clock
{
public:
    QDateTime now() const override { return time; }
    qint64 steadyMilliseconds() const override { return steady; }
    QDateTime time = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9));
    qint64 steady = 1000000;
};
