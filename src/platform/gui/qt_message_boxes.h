/*
 * Implements MessageBoxes with a modal QMessageBox, translating its result into a MessageAnswer.
 */
#pragma once
#include "message_boxes.h"

class QtMessageBoxes : public MessageBoxes
{
public:
    MessageAnswer show(const QString &text, const QString &title, MessageIcon icon,
                       MessageButtons buttons) override;
};
