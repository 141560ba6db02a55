/*
 * Stands in for message boxes without waiting for a user: show() logs the message, runs the
 * optional hook, then picks the answer.
 */
#pragma once
#include "message_boxes.h"

#include <QList>
#include <functional>

// Records every message and answers from a script (default: Ok/Yes as the buttons allow).
class FakeMessageBoxes : public MessageBoxes
{
public:
    struct Shown
    {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer show(const QString &text, const QString &title, MessageIcon icon,
                       MessageButtons buttons) override
    {
        shown.append({text, title, icon, buttons});
        // The hook runs before the answer is chosen, so it can still queue the answer to this very
        // message.
        if (onShow)
            onShow(shown.constLast());
        if (!answers.isEmpty())
            return answers.takeFirst();
        // With no scripted answer left, any button set other than these two gets Yes.
        return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                     : MessageAnswer::Yes;
    }

    QString lastText() const { return shown.isEmpty() ? QString() : shown.constLast().text; }

    QList<Shown> shown;
    QList<MessageAnswer> answers;
    std::function<void(const Shown &)> onShow;
};
