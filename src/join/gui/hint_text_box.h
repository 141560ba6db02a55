#pragma once
#include <QLineEdit>

// A read-only box that shows a hint in grey italics until a real value is put into it.
class HintTextBox : public QLineEdit
{
    Q_OBJECT
public:
    HintTextBox(const QString &hint, QWidget *parent = nullptr);

    // Shows the chosen text in the normal style, in the given text colour.
    void setChosenText(const QString &text, const QColor &normalColor);
    // True while the box still holds its hint.
    bool showsHint() const { return showsHint_; }
    QString hint() const { return hint_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // The hint's dark grey, or a grey readable on a dark theme's text box.
    void applyColour();
    bool applyingColour_ = false;
    QColor chosenColour_;
    QString hint_;
    bool showsHint_ = true;
};
