/*
 * Compares the program's texts before and after a German translation is put into the data folder.
 * The first test points the data folder at a temporary one and expects the English texts; the
 * second writes a translation source there, compiles it with lrelease, installs again and expects
 * German. The tests share the folder and the environment variable, so they must run in the order
 * they are declared.
 */
#include "list_file_commands.h"
#include "list_layout.h"
#include "translation_loader.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Run with the user's language set to German (see CMakeLists.txt).
class TestTranslationLoader : public QObject
{
    Q_OBJECT

private slots:
    void withoutATranslationTextsStayAsWritten();
    void aTranslationInTheDataFolderIsUsed();

private:
    QTemporaryDir dataFolder_;
};

void TestTranslationLoader::withoutATranslationTextsStayAsWritten()
{
    QVERIFY(dataFolder_.isValid());
    // Stays set for the whole process: the second test gets its folder from this too.
    qputenv("SPLICEWELL_DATA_DIR", QFile::encodeName(dataFolder_.path()));
    QCOMPARE(TranslationsFolder(), dataFolder_.path() + QStringLiteral("/translations"));
    // The translations folder does not exist yet, so installing must cope with finding nothing.
    InstallTranslations();
    QCOMPARE(ListWindowTitle(QString()), QStringLiteral("Splicewell - (Untitled List)"));
    QCOMPARE(WriteTargetRefusal(QString()), QStringLiteral("No file name was given."));
}

void TestTranslationLoader::aTranslationInTheDataFolderIsUsed()
{
    const QString lrelease = QStringLiteral(SPLICEWELL_LRELEASE);
    if (lrelease.isEmpty()) {
        // Where CI is set, a missing tool is a failure, since a skipped test could go unnoticed
        // there.
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("lrelease (Debian's qt6-l10n-tools) is missing");
        QSKIP("lrelease (Debian's qt6-l10n-tools) is not installed");
    }
    const QString folder = TranslationsFolder();
    QVERIFY(QDir().mkpath(folder));
    QFile ts(folder + QStringLiteral("/splicewell_de.ts"));
    QVERIFY(ts.open(QIODevice::WriteOnly));
    // Qt looks a text up by context and source together, so both must match the program's own to
    // the letter.
    ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context><name>ListFileCommands</name>
<message><source>Splicewell - (%1)</source><translation>Splicewell – (%1)</translation></message>
<message><source>Splicewell - (Untitled List)</source><translation>Splicewell – (Unbenannte Liste)</translation></message>
</context>
<context><name>ListColumn</name>
<message><source>Duration</source><translation>Dauer</translation></message>
</context>
<context><name>WriteTarget</name>
<message><source>No file name was given.</source><translation>Es wurde kein Dateiname angegeben.</translation></message>
</context>
</TS>
)");
    // Closing flushes the text to disk before lrelease opens the file by its name.
    ts.close();
    QProcess process;
    process.start(lrelease, {QStringLiteral("-silent"), ts.fileName(), QStringLiteral("-qm"),
                             folder + QStringLiteral("/splicewell_de.qm")});
    // False as well when lrelease could not be started, so the exit code below belongs to a
    // finished run.
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    InstallTranslations();
    QCOMPARE(ListWindowTitle(QString()), QStringLiteral("Splicewell – (Unbenannte Liste)"));
    // The folder is dropped from the title, and a "%2" in the file's name must come through as it
    // is, not be taken for a placeholder.
    QCOMPARE(ListWindowTitle(QStringLiteral("/music/Mix %2.swl")), QStringLiteral("Splicewell – (Mix %2.swl)"));
    QCOMPARE(WriteTargetRefusal(QString()), QStringLiteral("Es wurde kein Dateiname angegeben."));
    // A column is shown translated, but lists and list files keep its English caption.
    QCOMPARE(ShownColumnCaption(QStringLiteral("Duration")), QStringLiteral("Dauer"));
    QVERIFY(WmvColumns().contains(QStringLiteral("Duration")));
}

QTEST_GUILESS_MAIN(TestTranslationLoader)
#include "tst_translation_loader.moc"
