/*
 * A read-only line edit that starts with its hint in italics and the hint colour, until
 * setChosenText swaps in the real text, an upright font and the normal colour.
 */
#include "hint_text_box.h"

HintTextBox::HintTextBox(const QString &hint, QWidget *parent) : QLineEdit(hint, parent), hint_(hint)
{
    setReadOnly(true);
    QFont italic = font();
    italic.setItalic(true);
    setFont(italic);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, hintColor());
    setPalette(pal);
}

void HintTextBox::setChosenText(const QString &text, const QColor &normalColor)
{
    QFont upright = font();
    upright.setItalic(false);
    setFont(upright);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, normalColor);
    setPalette(pal);
    setText(text);
    // setText leaves the cursor at the end, which would show a long text's tail.
    setCursorPosition(0);
    showsHint_ = false;
}
