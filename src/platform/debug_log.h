#pragma once
#include <QString>

// The debug log opened by the "/debug" switch. Events are written only while it is open.
class DebugLog
{
public:
    static bool start(const QString &path);
    static QString logPath();
    static void stop();
};

// Appends one event (type 4 is information) when the log is open; does nothing otherwise.
void LogDebugEvent(const QString &text, int eventType = 4);
