/*
 * Turns file name bytes into a QString with FileNameFromLocal and back with LocalFileName, and
 * expects the same bytes again, valid UTF-8 or not. HasRawBytes must tell the two kinds apart, and
 * names in valid UTF-8 must equal what Qt itself decodes.
 */
#include "local_file_name.h"

#include <QTest>

class TestLocalFileName : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw"); // holds bytes that are not valid UTF-8
        QTest::newRow("ASCII") << QByteArray("/music/a.wma") << false;
        QTest::newRow("UTF-8") << QByteArray("/musik/caf\xc3\xa9 \xf0\x9f\x8e\xb5.wma") << false;
        QTest::newRow("Latin-1") << QByteArray("/musik/caf\xe9.wma") << true;
        QTest::newRow("cut-off sequence at the end") << QByteArray("/a\xe2\x82") << true;
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf") << true;
        QTest::newRow("encoded surrogate") << QByteArray("/a\xed\xa0\x80") << true;
        // Worked out by hand, ED B2 80 gives the lone low surrogate U+DC80, which valid UTF-8 may
        // not hold, so the row counts as raw.
        QTest::newRow("bytes that look like an escape") << QByteArray("/a\xed\xb2\x80") << true;
    }
    void keepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        const QString name = FileNameFromLocal(bytes);
        QCOMPARE(LocalFileName(name), bytes);
        QCOMPARE(HasRawBytes(name), raw);
        if (!raw)
            QCOMPARE(name, QString::fromUtf8(bytes));
    }
};

QTEST_GUILESS_MAIN(TestLocalFileName)
#include "tst_local_file_name.moc"
