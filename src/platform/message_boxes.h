#pragma once
#include <QString>

enum class MessageIcon { None, Information, Question, Warning, Exclamation, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Modal message boxes. Texts keep their line structure with "\n".
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const QString &text, const QString &title, MessageIcon icon,
                               MessageButtons buttons) = 0;

    // The usual call: the program's own title.
    MessageAnswer ask(const QString &text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok)
    {
        return show(text, QStringLiteral("Splicewell"), icon, buttons);
    }
};
