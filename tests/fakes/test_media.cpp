/*
 * Builds ffmpeg command lines for small test files and runs them as child processes. makeAudio()
 * and makeVideo() choose the codecs from the file suffix and pass their arguments to run(), which
 * puts the common options in front and calls runProgram(). That function spawns the child,
 * collects its output if asked, and waits for it to end. No state is kept between calls.
 */
#include "test_media.h"

#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestMedia {

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output, bool withErrors)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    // argv only borrows the bytes held in storage, so storage must stay unchanged until the spawn
    // is done.
    std::vector<char *> argv;
    for (QByteArray &bytes : storage)
        argv.push_back(bytes.data());
    // The argument array of a spawned program must end with a null pointer.
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input means a child that tries to read gets end of file instead of waiting
    // for the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output) {
        // Close-on-exec keeps both pipe ends from leaking into the child; the duplicates made
        // below do not carry the flag and stay open there.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        if (withErrors)
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end first, or read() would never report end of file.
    if (output) {
        ::close(pipeFds[1]);
        if (spawned == 0) {
            char buffer[65536];
            // The pipe is drained before waitpid(): a child with more output than the pipe holds
            // would block while the parent waited for it. New bytes are appended to whatever
            // output already contains.
            for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    break;
                output->append(buffer, got);
            }
        }
        ::close(pipeFds[0]);
    }
    if (spawned != 0)
        return false;
    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal counts as failed, as does any non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool run(const QStringList &arguments)
{
    // With -y an existing file is overwritten rather than making ffmpeg refuse.
    return runProgram(QStringLiteral("ffmpeg"),
                      QStringList{QStringLiteral("-y"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                                  QStringLiteral("error")}
                          + arguments);
}

bool makeAudio(const QString &path, double seconds, int sampleRate, int channels, const QString &artist,
               const QString &title)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(sampleRate).arg(seconds),
                     QStringLiteral("-ac"), QString::number(channels)};
    // The suffix is compared in lower case, so .WAV works like .wav; for an unlisted suffix ffmpeg
    // picks the codec itself.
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
    // ffmpeg applies options to the next file named, so the output path must come last.
    args << path;
    return run(args);
}

bool makeVideo(const QString &path, double seconds, int width, int height, bool withAudio)
{
    // At 25 pictures a second, 2 seconds give 50 frames.
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3").arg(width).arg(height).arg(seconds)};
    if (withAudio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds);
    // Any suffix but wmv takes the MPEG branch.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wmv")) {
        args << QStringLiteral("-c:v") << QStringLiteral("wmv2") << QStringLiteral("-b:v") << QStringLiteral("500k");
        if (withAudio)
            args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a") << QStringLiteral("64k");
    } else {
        args << QStringLiteral("-c:v") << QStringLiteral("mpeg1video") << QStringLiteral("-b:v") << QStringLiteral("800k");
        if (withAudio)
            args << QStringLiteral("-c:a") << QStringLiteral("mp2") << QStringLiteral("-b:a") << QStringLiteral("128k");
        // Names the container outright, so it does not depend on the suffix.
        args << QStringLiteral("-f") << QStringLiteral("mpeg");
    }
    args << path;
    return run(args);
}

} // namespace TestMedia
