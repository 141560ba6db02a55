#include "test_media.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace TestMedia {

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

bool run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-y"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                              QStringLiteral("error")}
                      + arguments);
    if (!process.waitForFinished(120000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeAudio(const QString &path, double seconds, int sampleRate, int channels, const QString &artist,
               const QString &title)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(sampleRate).arg(seconds),
                     QStringLiteral("-ac"), QString::number(channels)};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wma"))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a") << QStringLiteral("128k");
    else if (suffix == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a") << QStringLiteral("128k");
    else if (suffix == QLatin1String("wav"))
        args << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le");
    if (!artist.isEmpty())
        args << QStringLiteral("-metadata") << QStringLiteral("artist=") + artist;
    if (!title.isEmpty())
        args << QStringLiteral("-metadata") << QStringLiteral("title=") + title;
    args << path;
    return run(args);
}

bool makeVideo(const QString &path, double seconds, int width, int height, bool withAudio)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3").arg(width).arg(height).arg(seconds)};
    if (withAudio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wmv")) {
        args << QStringLiteral("-c:v") << QStringLiteral("wmv2") << QStringLiteral("-b:v") << QStringLiteral("500k");
        if (withAudio)
            args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a") << QStringLiteral("64k");
    } else {
        args << QStringLiteral("-c:v") << QStringLiteral("mpeg1video") << QStringLiteral("-b:v") << QStringLiteral("800k");
        if (withAudio)
            args << QStringLiteral("-c:a") << QStringLiteral("mp2") << QStringLiteral("-b:a") << QStringLiteral("128k");
        args << QStringLiteral("-f") << QStringLiteral("mpeg");
    }
    args << path;
    return run(args);
}

} // namespace TestMedia
