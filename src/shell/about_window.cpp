/*
 * Builds the whole About dialog in its constructor, from the icon, the version text and a web link
 * set into a DialogFrame, and wires up closing it and opening the web page.
 */
#include "about_window.h"

#include "dialog_frame.h"
#include "link_label.h"
#include "product_info.h"
#include "shell_launcher.h"
#include "window_placement.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(ShellLauncher &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      programVersion_(new QLabel(QStringLiteral("Splicewell ") + ProductInfo::versionText())),
      linkLabel_(new LinkLabel(ProductInfo::webPage()))
{
    setWindowTitle(tr("About"));
    setObjectName(QStringLiteral("AboutWindow"));
    programVersion_->setObjectName(QStringLiteral("ProgramVersion"));
    linkLabel_->setObjectName(QStringLiteral("LinkLabel"));
    QFont bold = programVersion_->font();
    bold.setBold(true);
    programVersion_->setFont(bold);

    // Widgets and layouts start without a parent; adding the finished row to the dialog's layout
    // gives them one, so Qt deletes them with the dialog.
    auto *icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/icons/splicewell.svg")).pixmap(64, 64));
    auto *texts = new QVBoxLayout;
    texts->addWidget(programVersion_);
    texts->addWidget(new QLabel(tr("Joins audio and video files into one.")));
    texts->addWidget(linkLabel_);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts, 1);

    DialogFrame frame(this, tr("About"), tr("View program information..."),
                      QStringLiteral(":/icons/header_about.svg"));
    frame.body()->addLayout(row);
    QPushButton *closeButton = frame.addButton(tr("&Close"), QStringLiteral("CloseButton"), QDialogButtonBox::RejectRole);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The lambda keeps a reference to shell, so the launcher has to outlive this window.
    connect(linkLabel_, &LinkLabel::clicked, this, [&shell] { shell.openUrl(QUrl(ProductInfo::webPage())); });
    // Centred on the screen, not on the main window (an explicit move keeps QDialog from re-centring).
    adjustSize();
    // Comes after adjustSize because centring depends on the final size.
    CenterOnScreen(this);
}
