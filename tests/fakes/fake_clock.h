#pragma once
#include "clock.h"

class FakeClock : public Clock
{
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9));
};
