// Drives the lossless join directly, for bench/copy_bench.sh: the command-line tool does not
// offer it yet.
//   copy_bench [--video] OUTPUT INPUT...
#include "encoder_error.h"
#include "lossless_join_copier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <atomic>

// Builds one join job from the arguments and runs it to the end. The exit code is 0 for a finished
// join, 1 for an EncoderError and 2 for wrong usage.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    LosslessJoinJob job;
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--video")) {
        job.video = true;
        arguments.removeFirst();
    }
    QTextStream err(stderr);
    // The flag has been removed by now, so two arguments mean an output and one input.
    if (arguments.size() < 2) {
        err << "usage: copy_bench [--video] OUTPUT INPUT...\n";
        return 2;
    }
    job.outputPath = arguments.takeFirst();
    for (const QString &path : arguments) {
        JoinItem item;
        item.path = path;
        // Cuts the last suffix and no more: 01.Intro.wma becomes 01.Intro.
        item.chapterTitle = QFileInfo(path).completeBaseName();
        job.items.push_back(item);
    }
    try {
        LosslessJoinCopier copier(job);
        // Nothing here sets it, so the copier is not asked to stop early.
        const std::atomic<bool> stop{false};
        copier.run(stop);
        copier.finish();
    } catch (const EncoderError &error) {
        err << "(" << error.number() << ") " << error.description() << "\n";
        return 1;
    }
    return 0;
}
