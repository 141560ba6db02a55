/*
 * Appends timestamped, tab-separated event lines to a text file whose path is held in one
 * process-wide string. A successful start() sets that path, each event reopens the file by it, and
 * stop() empties it, which turns logging off. No file stays open between events.
 */
#include "debug_log.h"

#include "write_target.h"

#include <QDateTime>
#include <QFile>

namespace {
QString g_logPath;

QString eventTypeName(int eventType)
{
    switch (eventType) {
    case 1: return QStringLiteral("Error");
    case 2: return QStringLiteral("Warning");
    case 4: return QStringLiteral("Information");
    default: return QStringLiteral("Type %1").arg(eventType);
    }
}
} // namespace

bool DebugLog::start(const QString &path)
{
    // Appending to a name that links to a device or pipe would write there, or block.
    if (WriteTargetProblem(path))
        return false;
    // Opening creates a missing file. The path is stored only if that works, so a failed start()
    // leaves an earlier log active.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    g_logPath = path;
    return true;
}

QString DebugLog::logPath()
{
    return g_logPath;
}

void DebugLog::stop()
{
    g_logPath.clear();
}

void LogDebugEvent(const QString &text, int eventType)
{
    // Checked again for each event, because the name may have come to link to a device or pipe
    // since start().
    if (g_logPath.isEmpty() || WriteTargetProblem(g_logPath))
        return;
    QFile file(g_logPath);
    if (!file.open(QIODevice::Append))
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         + QLatin1Char('\t') + eventTypeName(eventType) + QLatin1Char('\t') + text
                         + QLatin1Char('\n');
    file.write(line.toUtf8());
}
