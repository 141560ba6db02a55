#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Makes small media fixtures at test time with the ffmpeg program.
namespace TestMedia {
// Runs a program found on the PATH with the arguments and waits for it; true when it exits with
// 0. Its standard output goes to output when given (its standard error is let through, or goes
// there too with withErrors). Spawned
// rather than forked from the test, so that it works under every sanitizer (ThreadSanitizer
// cannot follow QProcess's fork).
bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                bool withErrors = false);
// True when the ffmpeg program is on the PATH.
bool available();
// Runs ffmpeg with the given arguments (after "-y -loglevel error"); true on success.
bool run(const QStringList &arguments);
// A tone of the given seconds, encoded by the file's extension (.wma .mp3 .wav), with tags.
bool makeAudio(const QString &path, double seconds, int sampleRate = 44100, int channels = 2,
               const QString &artist = QString(), const QString &title = QString());
// A few frames of test picture with a tone; .wmv (wmv2/wmav2) or .mpg (MPEG-1).
bool makeVideo(const QString &path, double seconds, int width = 320, int height = 240,
               bool withAudio = true);
} // namespace TestMedia
