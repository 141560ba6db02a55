#include "qt_file_dialogs.h"
#include "qt_folder_browser.h"
#include "qt_message_boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The Qt dialogs show what the program asks for: a short caption, the file types as a choice,
// the entry that offers every supported type selected at first.
class tst_qt_file_dialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir temp_;

    // Runs check on the file dialog once it is open, then closes it.
    static void whenDialogOpens(std::function<void(QFileDialog *)> check)
    {
        QTimer::singleShot(0, [check] {
            QFileDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
            check(dialog);
            dialog->reject();
        });
    }

private slots:
    void folderBrowserShowsItsHintInTheDialog()
    {
        QString caption;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        whenDialogOpens([&](QFileDialog *dialog) {
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
        });
        QtFolderBrowser browser;
        QCOMPARE(browser.browseForFolder("Browse for a directory...\nSupported Filetypes: *.wma;*.mp3;*.wav"), QString());
        QCOMPARE(caption, QString("Browse for a directory..."));
        QCOMPARE(filters, QStringList{"Supported Filetypes: *.wma;*.mp3;*.wav (*.wma *.mp3 *.wav)"});
        QCOMPARE(mode, QFileDialog::Directory);
    }

    void messageKeepsALongPathOnOneLine()
    {
        // Wider than Qt's own box wraps at (half this 800 pixel screen), narrower than the screen.
        const QString path = "/media/someone/Music Collection/Albums/";
        const QString text = "You do not have enough free diskspace on drive " + path + ".\nWould you like to continue?";
        int labelWidth = 0;
        int pathWidth = 0;
        QTimer::singleShot(0, [&] {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
            auto *label = box->findChild<QLabel *>("qt_msgbox_label");
            QVERIFY(label);
            QTRY_VERIFY(label->isVisible());
            labelWidth = label->width();
            pathWidth = label->fontMetrics().horizontalAdvance(text.section('\n', 0, 0));
            box->reject();
        });
        QtMessageBoxes boxes;
        boxes.show(text, "Splicewell", MessageIcon::Critical, MessageButtons::YesNo);
        QVERIFY2(pathWidth > 420, "the test's line is not long enough to show anything");
        QVERIFY2(labelWidth >= pathWidth, qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(pathWidth)));
    }

    void openDialogStartsOnTheSelectedFilter()
    {
        QString selected;
        whenDialogOpens([&](QFileDialog *dialog) { selected = dialog->selectedNameFilter(); });
        QtFileDialogs dialogs;
        FileDialogRequest request;
        request.title = "Add File(s)";
        request.initialFolder = temp_.path();
        request.filter = "WMA Files|*.wma|All Supported Files (*.wma;*.mp3)|*.wma;*.mp3|All Files (*.*)|*.*";
        request.selectedFilter = "All Supported Files (*.wma;*.mp3)";
        request.multiSelect = true;
        // The static dialogs would be the desktop's own where one is offered; here Qt's.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        QVERIFY(dialogs.getOpenFileNames(request).isEmpty());
        QCOMPARE(selected, QString("All Supported Files (*.wma *.mp3)"));
    }
};

QTEST_MAIN(tst_qt_file_dialogs)
#include "tst_qt_file_dialogs.moc"
