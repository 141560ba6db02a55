/*
 * Declares the dialog that shows the program's version and a link to its web page.
 */
#pragma once
#include <QDialog>

class ShellLauncher;
class QLabel;
class LinkLabel;

class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    AboutWindow(ShellLauncher &shell, QWidget *parent = nullptr);
    QLabel *programVersion() const { return programVersion_; }
    LinkLabel *linkLabel() const { return linkLabel_; }

private:
    QLabel *programVersion_;
    LinkLabel *linkLabel_;
};
