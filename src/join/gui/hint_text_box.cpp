/*
 * Keeps a read-only line edit in one of two looks, hint or chosen value; applyColour() sets the
 * text colour for both, from showsHint_ and chosenColour_.
 */
#include "hint_text_box.h"

#include "palette_colors.h"

#include <QEvent>

HintTextBox::HintTextBox(const QString &hint, QWidget *parent) : QLineEdit(hint, parent), hint_(hint)
{
    setReadOnly(true);
    QFont italic = font();
    italic.setItalic(true);
    setFont(italic);
    applyColour();
}

void HintTextBox::applyColour()
{
    // setPalette() sends a PaletteChange back to changeEvent() at once; without this flag the hint
    // would be recoloured in an endless recursion.
    applyingColour_ = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, showsHint_ ? HintTextColor(pal) : chosenColour_);
    setPalette(pal);
    applyingColour_ = false;
}

void HintTextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (!applyingColour_ && showsHint_ && event->type() == QEvent::PaletteChange)
        applyColour();
}

void HintTextBox::setChosenText(const QString &text, const QColor &normalColor)
{
    QFont upright = font();
    upright.setItalic(false);
    setFont(upright);
    showsHint_ = false;
    chosenColour_ = normalColor;
    applyColour();
    setText(text);
    // Shows the start of a text longer than the box.
    setCursorPosition(0);
}
