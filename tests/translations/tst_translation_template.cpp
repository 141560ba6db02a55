/*
 * Guards the translations in two ways. One scans the sources with a regular expression for
 * literals that reach the user without tr(), and a table of small snippets pins down what that
 * expression must and must not find. The other has lupdate extract the texts afresh into a
 * temporary file and compares them with the committed template, both read into sets of context and
 * source text. The source folder, the template and lupdate with its options come from macros that
 * the build has to define.
 */
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The product's name is the same in every language.
const QSet<QString> kNames = {QStringLiteral("Splicewell")};

// A literal with a lower-case letter handed straight to something that shows it: a window
// title, a label, a button, a link, a menu, a tool tip, a message box, a file dialog's title or
// filter.
QStringList ShownLiterals(const QString &code)
{
    // Three parts in a row: a place that shows text, an optional wrapper such as QStringLiteral,
    // and the quoted text, which is the only captured group. tr is not among the wrappers, so
    // setWindowTitle(tr("Sort Wizard")) fails to match after the bracket, while
    // setWindowTitle("Sort Wizard") is caught. A new method or widget that shows text has to be
    // added to the first part.
    static const char pattern[] =
        "(?:\\b(?:setWindowTitle|setText|setToolTip|setStatusTip|setWhatsThis|setAccessibleName|"
        "setPlaceholderText|setTitle|addMenu|addItem|addItems|addRow|addTab|addButton|setHeaderLabels|ask|show)\\s*\\(\\s*\\{?"
        "|\\bnew\\s+(?:Q(?:Label|PushButton|CheckBox|RadioButton|GroupBox|Menu|Action|ToolButton)|LinkLabel|HintTextBox)\\s*\\("
        "|\\b(?:HeaderBand|DialogFrame\\s+\\w+)\\s*\\((?:\\s*this\\s*,)?"
        "|\\.(?:title|filter|selectedFilter)\\s*=)"
        "\\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)?\\s*\\(?\\s*\"((?:[^\"\\\\]|\\\\.)*)\"";
    // Static, so the expression is built once and reused for each file scanned.
    static const QRegularExpression shown(QString::fromLatin1(pattern));
    QStringList found;
    for (auto it = shown.globalMatch(code); it.hasNext();) {
        // This is the text as spelled in the source: an escape such as \n stays a backslash and a
        // letter.
        const QString text = it.next().captured(1);
        // "00:00:00" and "0 KB" have no lower-case letter and drop out, as there is nothing in
        // them to translate.
        if (text.contains(QRegularExpression(QStringLiteral("[a-z]"))) && !kNames.contains(text.trimmed()))
            found << text;
    }
    return found;
}

// Context and source text of every message in a .ts file.
QSet<QString> Messages(const QString &path)
{
    // As a set it ignores order and repeats, so moving code about within a context does not make
    // the template stale.
    QSet<QString> messages;
    QFile file(path);
    // The empty set still ends in a failure: too few texts for the extraction, or every text
    // missing for the template.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a .ts file the name of a context comes before its messages, so the last name read
        // belongs to each source after it, giving "JoinFiles | Adding Files." for example.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            messages << context + QStringLiteral(" | ") + xml.readElementText();
    }
    // A half-read set would pass for a list of missing texts. With the single error entry, a
    // broken template shows its parse error among the differences.
    return xml.hasError() ? QSet<QString>{QStringLiteral("unreadable: ") + xml.errorString()} : messages;
}

QString Listed(QStringList texts)
{
    // The texts come from sets, which have no fixed order; sorting keeps the report the same from
    // run to run.
    texts.sort();
    return QStringLiteral("\n  ") + texts.join(QStringLiteral("\n  "));
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name.
class TestTranslationTemplate : public QObject
{
    Q_OBJECT

private slots:
    void detectorFindsShownLiterals_data();
    void detectorFindsShownLiterals();
    void shownTextsGoThroughTr_data();
    void shownTextsGoThroughTr();
    void templateMatchesTheSources();
};

void TestTranslationTemplate::detectorFindsShownLiterals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("found");
    const QStringList none;
    QTest::newRow("title") << "setWindowTitle(QStringLiteral(\"Sort Wizard\"));" << QStringList{"Sort Wizard"};
    QTest::newRow("label") << "new QLabel(QStringLiteral(\"Duration:\"), this)" << QStringList{"Duration:"};
    QTest::newRow("message") << "messages.ask(QStringLiteral(\"Please, specify an output location.\"), x)"
                             << QStringList{"Please, specify an output location."};
    // Only the first piece of a split literal is captured, which is enough to report the place.
    QTest::newRow("split message") << "ask(QStringLiteral(\"Unable to join\\n\"\n \"more\"), x)"
                                   << QStringList{"Unable to join\\n"};
    QTest::newRow("dialog frame") << "DialogFrame frame(this, QStringLiteral(\"New List\"), tr(\"x\"));"
                                  << QStringList{"New List"};
    QTest::newRow("file dialog") << "request.title = QStringLiteral(\"Open List\");" << QStringList{"Open List"};
    // The second argument is an object name and must not be reported.
    QTest::newRow("dialog button") << "frame.addButton(QStringLiteral(\"&Next\"), QStringLiteral(\"NextTipButton\"), x);"
                                   << QStringList{"&Next"};
    QTest::newRow("link") << "new LinkLabel(QStringLiteral(\"(Change)\"))" << QStringList{"(Change)"};
    QTest::newRow("bare literal") << "new QPushButton(\"&Close\", this)" << QStringList{"&Close"};
    // From here on come the snippets that must give nothing, because of a translating call, a call
    // that shows no text, or a text with nothing to translate.
    QTest::newRow("tr") << "setWindowTitle(tr(\"Sort Wizard\")); new QLabel(tr(\"Duration:\"));" << none;
    QTest::newRow("translate") << "ask(QCoreApplication::translate(\"JoinFiles\", \"Adding Files.\"))" << none;
    QTest::newRow("object name") << "setObjectName(QStringLiteral(\"CancelButton\"));" << none;
    QTest::newRow("icon") << "setIcon(QIcon(QStringLiteral(\":/icons/up.svg\")));" << none;
    QTest::newRow("no letters") << "new QLabel(QStringLiteral(\"00:00:00\")); setText(QStringLiteral(\"0 KB\"));" << none;
    QTest::newRow("product name") << "setWindowTitle(QStringLiteral(\"Splicewell\"));" << none;
    QTest::newRow("setting key") << "ReadSetting(QStringLiteral(\"NewList\"), QStringLiteral(\"List Type\"));" << none;
}

void TestTranslationTemplate::detectorFindsShownLiterals()
{
    QFETCH(QString, code);
    QFETCH(QStringList, found);
    // Compares number and order too, so an extra find fails as well as a lost one.
    QCOMPARE(ShownLiterals(code), found);
}

void TestTranslationTemplate::shownTextsGoThroughTr_data()
{
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(SPLICEWELL_SOURCE_DIR);
    int files = 0;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Cuts off the root and the slash after it, so a row is named like src/name.cpp and a
            // failure points at its file.
            const QString relative = it.next().mid(root.size() + 1);
            QTest::newRow(qPrintable(relative)) << it.filePath();
            ++files;
        }
    }
    // A wrong folder would give no rows and so check nothing; the count turns that into a failure.
    QVERIFY2(files > 50, "the sources were not found");
}

void TestTranslationTemplate::shownTextsGoThroughTr()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is scanned as one string, so a call whose literal stands on the next line is found
    // too.
    const QStringList found = ShownLiterals(QString::fromUtf8(file.readAll()));
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("shown without tr():") + Listed(found)));
}

void TestTranslationTemplate::templateMatchesTheSources()
{
    const QString lupdate = QStringLiteral(SPLICEWELL_LUPDATE);
    if (lupdate.isEmpty()) {
        // On a CI machine a missing tool is a failure, so the check cannot drop out unnoticed
        // there; elsewhere it is skipped.
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("lupdate (Debian's qt6-l10n-tools) is missing");
        QSKIP("lupdate (Debian's qt6-l10n-tools) is not installed");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Extracting into a new file leaves the committed template untouched and carries over no old
    // entries.
    const QString extracted = dir.filePath(QStringLiteral("splicewell.ts"));
    QProcess process;
    process.setWorkingDirectory(QStringLiteral(SPLICEWELL_SOURCE_DIR));
    // The options arrive as one string and are split at each bar, so an option may contain spaces.
    process.start(lupdate, QStringLiteral(SPLICEWELL_LUPDATE_OPTIONS).split(u'|') << QStringLiteral("-ts") << extracted);
    // False also when lupdate could not be started, not only after the two minutes.
    QVERIFY2(process.waitForFinished(120000), "lupdate did not finish");
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code means something only after a normal exit, so both are checked.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(errors));
    // lupdate reports a tr() it cannot place (a class without Q_OBJECT, a text that is no
    // literal) on stderr and carries on.
    QVERIFY2(errors.isEmpty(), qPrintable(errors));

    const QSet<QString> sources = Messages(extracted);
    const QSet<QString> committed = Messages(QStringLiteral(SPLICEWELL_TS_TEMPLATE));
    // Keeps a nearly empty extraction from being reported as a template full of stale texts.
    QVERIFY2(sources.size() > 200, "the extraction found too few texts");
    // A reworded text appears in both lists: the new wording as missing, the old one as stale.
    const QStringList missing = (sources - committed).values();
    const QStringList stale = (committed - sources).values();
    QVERIFY2(missing.isEmpty() && stale.isEmpty(),
             qPrintable(QStringLiteral("translations/splicewell.ts is out of date; run "
                                       "`cmake --build build --target splicewell_ts`.\nNot in the template:")
                        + Listed(missing) + QStringLiteral("\nNo longer in the sources:") + Listed(stale)));
}

// No widgets are created here, so a main without a GUI application will do and the test needs no
// display.
QTEST_GUILESS_MAIN(TestTranslationTemplate)
#include "tst_translation_template.moc"
