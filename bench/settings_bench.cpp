// Reading a setting: one ReadIniValue on the settings template, against one parse of the same
// file, which is what every read cost while the file was read anew each time. The two are
// measured alternately and the medians compared.
#include "ini_document.h"
#include "ini_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_bench DefaultSettings.ini\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path))
        return 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    // The copy's time is in the past, so the kept contents are trusted as soon as they can be.
    file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60), QFileDevice::FileModificationTime);
    file.close();

    constexpr int kRounds = 15;
    constexpr int kReads = 2000;
    std::vector<double> readTimes, parseTimes;
    QString sink;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kReads; ++i)
            sink = ReadIniValue(QStringLiteral("Tips"), QStringLiteral("Tip%1").arg(i % 18 + 1), path);
        readTimes.push_back(double(timer.nsecsElapsed()) / kReads / 1000.0);

        timer.restart();
        for (int i = 0; i < kReads / 20; ++i) {
            IniDocument document;
            document.parse(bytes);
            sink = document.value(QStringLiteral("Tips"), QStringLiteral("Tip%1").arg(i % 18 + 1));
        }
        parseTimes.push_back(double(timer.nsecsElapsed()) / (kReads / 20) / 1000.0);
    }
    const double read = Median(readTimes);
    const double parse = Median(parseTimes);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(bytes.size()));
    std::printf("one setting read (kept parsed, one stat): %.2f us\n", read);
    std::printf("baseline, one parse of the file (every read before): %.2f us\n", parse);
    std::printf("read costs %.3f of a parse (%.0fx faster)\n", read / parse, parse / read);
    return 0;
}
