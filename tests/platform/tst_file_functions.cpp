/*
 * Checks helpers for folders, paths, text decoding, write targets and dialog filters, using real
 * files, links, pipes and sockets where the file system matters. The tests don't depend on each
 * other, and those that need files make them in a temporary folder of their own. One test changes
 * XDG_DATA_HOME, which belongs to the whole process.
 */
#include "file_functions.h"
#include "qt_file_dialogs.h"
#include "text_codec.h"
#include "write_target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QtTest>

class tst_file_functions : public QObject
{
    Q_OBJECT
private slots:
    void createDirectoryChainMakesMissingFoldersOnly()
    {
        QTemporaryDir temp;
        const QString root = temp.path();
        QDir().mkdir(root + "/A");
        // The marker shows that the existing folder A is kept with its contents and not made anew.
        QFile marker(root + "/A/keep.txt");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        CreateDirectoryChain(root + "/A/B/C/"); // trailing slash is dropped
        QVERIFY(DirectoryExists(root + "/A/B/C"));
        QVERIFY(QFile::exists(root + "/A/keep.txt"));

        CreateDirectoryChain(QString()); // nothing to do, no crash
    }

    void existenceTests()
    {
        QTemporaryDir temp;
        const QString file = temp.filePath("f.wma");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(file, QFileDevice::ReadOwner); // attributes do not matter

        QVERIFY(FileExists(file));
        // FileExists() accepts anything found at the path, folders included, while
        // DirectoryExists() turns down a plain file.
        QVERIFY(FileExists(temp.path()));
        QVERIFY(!FileExists(temp.filePath("missing")));
        QVERIFY(!FileExists(QString()));
        QVERIFY(DirectoryExists(temp.path()));
        QVERIFY(!DirectoryExists(file));
    }

    void applicationDataFollowsXdg()
    {
        QTemporaryDir temp;
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (temp.path() + "/data").toUtf8());
        QCOMPARE(SpecialFolderPath(SpecialFolder::ApplicationData), temp.path() + "/data");
        QVERIFY(DirectoryExists(temp.path() + "/data")); // created when missing
        // The variable changes between two calls in one process, so an answer remembered from the
        // first call would fail here.
        qputenv("XDG_DATA_HOME", "relative/is/ignored");
        QCOMPARE(SpecialFolderPath(SpecialFolder::ApplicationData), QDir::homePath() + "/.local/share");
        qputenv("XDG_DATA_HOME", old);
    }

    void decodesUtf8AndWindows1252()
    {
        // The bytes C3 A9 are one character in UTF-8. In the second text E9 would have to be
        // followed by continuation bytes, but a space comes next, so the text is not valid UTF-8.
        QCOMPARE(DecodeText(QByteArray("caf\xc3\xa9")), QString::fromUtf8("café"));
        // 0xE9 alone is not UTF-8: read as Windows-1252; 0x80 is the euro sign there.
        QCOMPARE(DecodeText(QByteArray("caf\xe9 \x80")), QString::fromUtf8("café €"));
    }

    void writeTargetsAreRegularFilesOrNewNames()
    {
        QTemporaryDir temp;
        const QString file = temp.filePath("list.swl");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString pipe = temp.filePath("pipe");
        // An ordinary open of a pipe waits for the other end, so a check that opened its target
        // that way would hang on this case.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString socketPath = temp.filePath("sock");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array and qstrncpy cuts what doesn't fit, so the temporary
        // folder's path has to be short for the socket to appear at socketPath.
        qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        // Returns the path so that links can be made inside the table below. QVERIFY can't be used
        // here, as it leaves the function with a plain return and no value.
        const auto link = [&](const QString &name, const QString &target) {
            const QString path = temp.filePath(name);
            if (!QFile::link(target, path))
                qFatal("cannot make the link %s", qPrintable(path));
            return path;
        };

        // An empty problem means the target may be written. The links are made while the table is
        // filled, so the file, pipe and socket must exist by then; the dangling link counts as a
        // new name.
        const struct { QString path; QString problem; } cases[] = {
            {file, {}},
            {temp.filePath("new.swl"), {}},
            {link("to-file", file), {}},
            {link("dangling", temp.filePath("not-yet")), {}},
            {temp.path(), "is a folder"},
            {"/dev/null", "is a device"},
            {pipe, "is a named pipe"},
            {socketPath, "is a socket"},
            {link("to-full", "/dev/full"), "is a link to a device"},
            {link("to-dir", temp.path()), "is a link to a folder"},
            {link("to-pipe", pipe), "is a link to a named pipe"},
        };
        for (const auto &c : cases)
            QCOMPARE(WriteTargetProblem(c.path).value_or(QString()), c.problem);
        QCOMPARE(WriteTargetRefusal("/dev/null").value_or(QString()), QString("\"/dev/null\" is a device, not a file."));
        QVERIFY(!WriteTargetRefusal(file));
        // An empty path is refused too, although it names nothing that exists.
        QVERIFY(WriteTargetRefusal(QString()));
        ::close(fd);
    }

    void fileDialogFilterConversion()
    {
        // Patterns shown once, in the form Qt reads them; "*.*" is every file.
        const QString filter = "WMA Files|*.wma|MPEG Files|*.mpg;*.mpeg|All Supported Files (*.wma;*.mp3)|*.wma;*.mp3|All Files (*.*)|*.*";
        // Labels and patterns alternate between the bars. A label that already ends in its
        // patterns must not show them twice, and "*.*" becomes "*" because it would otherwise miss
        // names without a dot.
        QCOMPARE(QtFileDialogs::toQtFilter(filter),
                 QString("WMA Files (*.wma);;MPEG Files (*.mpg *.mpeg);;All Supported Files (*.wma *.mp3);;All Files (*)"));
        // The result must match an entry of the converted filter exactly to select it; a label not
        // in the filter gives an empty string.
        QCOMPARE(QtFileDialogs::toQtSelectedFilter(filter, "All Supported Files (*.wma;*.mp3)"),
                 QString("All Supported Files (*.wma *.mp3)"));
        QCOMPARE(QtFileDialogs::toQtSelectedFilter(filter, "Nothing"), QString());
    }
};

QTEST_GUILESS_MAIN(tst_file_functions)
#include "tst_file_functions.moc"
