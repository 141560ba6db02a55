#include "atomic_file.h"
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList PartialFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // A failed last write (the disk filled up) used to be taken for success: the old file was
    // replaced by an empty one.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("newBytes");
        QTest::newRow("a little more than fits") << 16 * 1024;
        QTest::newRow("much more than fits") << 300 * 1024;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, newBytes);
        FullDisk disk(4096);
        const QString target = disk.path(QStringLiteral("list.swl"));
        WriteBytes(target, "the old contents");
        QVERIFY(disk.fill());

        const std::optional<QString> failure = WriteFileSafely(target, QByteArray(newBytes, 'x'));
        QVERIFY2(failure.has_value(), disk.isTmpfs() ? "tmpfs" : "file size limit");
        QVERIFY2(failure->contains(disk.isTmpfs() ? QStringLiteral("No space") : QStringLiteral("too large")),
                 qPrintable(*failure));
        QCOMPARE(ReadBytes(target), QByteArray("the old contents"));
        QCOMPARE(PartialFiles(QFileInfo(target).path()), QStringList());
    }

    void replacesAndKeepsPermissions()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("profile.prx"));
        WriteBytes(target, "old");
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(WriteFileSafely(target, "new"), std::nullopt);
        QCOMPARE(ReadBytes(target), QByteArray("new"));
        QCOMPARE(QFile::permissions(target) & QFileDevice::Permissions(0x7077), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(PartialFiles(dir.path()), QStringList());
    }

    // Links are followed to the file they name; a link that leads nowhere but to itself is no
    // file and is left as it is, not replaced by one.
    void linksAreFollowedLoopsRefused()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.swl"));
        const QString link = dir.filePath(QStringLiteral("link.swl"));
        WriteBytes(real, "old");
        QVERIFY(QFile::link(real, link));
        QCOMPARE(WriteFileSafely(link, "new"), std::nullopt);
        QCOMPARE(ReadBytes(real), QByteArray("new"));
        QVERIFY(QFileInfo(link).isSymLink());

        const QString loop = dir.filePath(QStringLiteral("loop.swl"));
        QCOMPARE(::symlink("loop.swl", QFile::encodeName(loop).constData()), 0);
        const std::optional<QString> failure = WriteFileSafely(loop, "new");
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(QStringLiteral("loop")), qPrintable(*failure));
        QVERIFY(QFileInfo(loop).isSymLink());
        QCOMPARE(PartialFiles(dir.path()), QStringList());
    }

    // Partial files of the same target that no writer holds were left by a crash or a kill and
    // are removed by the next save; one that a running writer holds, and those of other
    // targets, stay.
    void stalePartialFilesAreRemoved()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.wma"));
        const QString stale = dir.filePath(QStringLiteral(".out.wma.AbCdEf.part"));
        const QString held = dir.filePath(QStringLiteral(".out.wma.GhIjKl.part"));
        const QString other = dir.filePath(QStringLiteral(".other.wma.MnOpQr.part"));
        for (const QString &path : {stale, held, other})
            WriteBytes(path, "partial");
        const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);

        QCOMPARE(WriteFileSafely(target, "whole"), std::nullopt);
        QVERIFY(!QFile::exists(stale));
        QVERIFY(QFile::exists(held));
        QVERIFY(QFile::exists(other));
        ::close(holder);
    }

    // A partial file is found through its descriptor when its folder was renamed meanwhile.
    void discardFindsAMovedPartialFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
        AtomicFile file(dir.filePath(QStringLiteral("a/out.wmv")));
        QVERIFY(file.open());
        QVERIFY(file.write(QByteArray(100000, 'v')));
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("b")));
        file.discard();
        QCOMPARE(file.leftBehind(), QString());
        QCOMPARE(PartialFiles(dir.filePath(QStringLiteral("b"))), QStringList());
    }

    // Told not to replace, a file that appeared while writing is not replaced.
    void refusedReplaceKeepsAFileThatAppeared()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.wma"));
        AtomicFile file(target, AtomicFile::Replace::Refused);
        QVERIFY(file.open());
        QVERIFY(file.write("new"));
        WriteBytes(target, "appeared");
        QVERIFY(!file.commit());
        QCOMPARE(file.failure(), AtomicFile::Failure::Exists);
        QCOMPARE(ReadBytes(target), QByteArray("appeared"));
        QCOMPARE(PartialFiles(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
