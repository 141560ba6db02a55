/*
 * Fills a dialog with a file's details once, while it is being constructed; nothing is read again
 * afterwards. File system facts come from one QFileInfo and go into a form of selectable labels,
 * and the media report goes into a text box below. The report is fetched before the constructor
 * returns, so the window can appear only after that. Facts that cannot be had are replaced by a
 * wording, so no row is dropped.
 */
#include "file_properties_window.h"

#include "media_info_report.h"
#include "media_property_reader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is made without a parent; it gets one when the form holding it is added to the
// dialog's layout, and the dialog then deletes it. The object name lets findChild() reach the
// value.
QLabel *ValueLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QString DateText(const QDateTime &time)
{
    // A time can be invalid, for example the birth time on a file system that keeps none, or any
    // time of a missing file.
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::LongFormat)
                          : QCoreApplication::translate("FilePropertiesWindow", "Unknown");
}

} // namespace

FilePropertiesWindow::FilePropertiesWindow(const QString &path, QWidget *parent) : QDialog(parent)
{
    const QFileInfo file(path);
    setWindowTitle(tr("%1 Properties").arg(FileNameFromPath(path)));

    auto *form = new QFormLayout;
    form->addRow(tr("Location:"), ValueLabel(path, QStringLiteral("LocationValue")));
    const QLocale locale;
    // QFileInfo gives size 0 for a missing file, so existence is checked first to tell it from an
    // empty one. In an English locale 1536 bytes reads "1.50 KiB (1,536 bytes)".
    const QString size = file.exists() ? tr("%1 (%2 bytes)")
                                             .arg(locale.formattedDataSize(file.size()),
                                                  locale.toString(file.size()))
                                       : tr("Unknown");
    form->addRow(tr("Size:"), ValueLabel(size, QStringLiteral("SizeValue")));
    form->addRow(tr("Created:"),
                 ValueLabel(DateText(file.birthTime()), QStringLiteral("CreatedValue")));
    form->addRow(tr("Modified:"),
                 ValueLabel(DateText(file.lastModified()), QStringLiteral("ModifiedValue")));
    form->addRow(tr("Accessed:"),
                 ValueLabel(DateText(file.lastRead()), QStringLiteral("AccessedValue")));

    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("ReportText"));
    report_->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, which with the fixed-width font keeps the
    // report's text columns aligned.
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QString report = MediaInfoReport(path);
    report_->setPlainText(report.isEmpty() ? tr("No media information is available for this file.")
                                           : report);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The stretch of 1 gives spare height to the report rather than to the form or the buttons.
    layout->addWidget(report_, 1);
    layout->addWidget(buttons);
    resize(640, 560);
}

QString FilePropertiesWindow::reportText() const
{
    return report_->toPlainText();
}
