#pragma once
#include <QDialogButtonBox>

class HeaderBand;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame the program's dialogs share: the header band (title, line beneath, icon) across
// the top, the dialog's own body below it, and a row of buttons at the bottom, with room on
// the row's left for a check box or a progress bar. The frame lays out the window it is made
// for; the window owns everything in it.
class DialogFrame
{
public:
    DialogFrame(QWidget *window, const QString &title, const QString &subtitle, const QString &iconResource);

    HeaderBand *header() const { return header_; }
    QVBoxLayout *body() const { return body_; }
    // Puts a widget on the button row, left of the buttons; a stretching one (a progress bar)
    // takes all the room the buttons leave.
    void addToButtonRow(QWidget *widget, int stretch = 0);
    QDialogButtonBox *buttons() const { return buttons_; }
    // A button of the row, found by tests and accessibility tools by its object name.
    QPushButton *addButton(const QString &text, const QString &objectName, QDialogButtonBox::ButtonRole role);

private:
    HeaderBand *header_;
    QVBoxLayout *body_;
    QHBoxLayout *buttonRow_;
    QDialogButtonBox *buttons_;
    bool rowStretches_ = false;
};
