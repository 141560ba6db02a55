#include "ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ini_file : public QObject
{
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void readsWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "NewList" << "ListType" << "WMV";
        QTest::newRow("other case") << "newlist" << "LISTTYPE" << "WMV";
        QTest::newRow("blanks dropped") << "Tips" << "Tip1" << "Hello there";
        QTest::newRow("absent key") << "NewList" << "Nothing" << "";
        QTest::newRow("absent section") << "Nowhere" << "ListType" << "";
        QTest::newRow("empty value") << "Tips" << "Count" << "";
    }
    void readsWithoutRegardToCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[NewList]\r\nListType=WMV\r\n[Tips]\r\nTip1 =  Hello there  \r\nCount=\r\n");
        QCOMPARE(ReadIniValue(section, key, path), expected);
    }

    void longValuesAreCutTo254Characters()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        const QString tip(300, QLatin1Char('x'));
        WriteIniValue("Tips", "Tip1", tip, path);
        QCOMPARE(ReadIniValue("Tips", "Tip1", path), tip.left(254));
    }

    void writeCreatesFileSectionAndKeyAndReplaces()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString()); // missing file
        WriteIniValue("NewList", "ListType", "WMA", path);
        QVERIFY(QFile::exists(path));
        WriteIniValue("newlist", "listtype", "WMV", path); // same key, other case
        WriteIniValue("Commondialog", "AddFiles", "/home/user/Music/", path);
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString("WMV"));
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString("/home/user/Music/"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("ListType"), 1); // replaced, not added twice
    }

    void readOnlyFileIsMadeWritable()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[Tips]\nShowAtStartup=1\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        WriteIniValue("Tips", "ShowAtStartup", "0", path);
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString("0"));
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner); // and stays writable
    }

    void windowsFilesStillRead()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[Commondialog]\r\nAddFiles=C:\\Musik\\Gr\xfc\xdf""e\\\r\n");
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString::fromUtf8("C:\\Musik\\Grüße\\"));
        WriteIniValue("Tips", "Count", "3", path); // rewriting keeps the other value intact
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString::fromUtf8("C:\\Musik\\Grüße\\"));
    }
};

QTEST_GUILESS_MAIN(tst_ini_file)
#include "tst_ini_file.moc"
