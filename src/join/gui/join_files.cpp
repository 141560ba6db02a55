/*
 * Guards the way into a join. JoinRefused() runs its checks in a fixed order and stops at the
 * first that fails, so the user sees one message per attempt. RequestJoin() opens the settings
 * dialog only when no check has refused, and stays in it until it closes.
 */
#include "join_files.h"

#include "file_adding.h"
#include "choose_output_settings.h"
#include "file_functions.h"
#include "list_context.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QCoreApplication>

bool JoinRefused(ListContext &context)
{
    MessageBoxes &messages = *context.services.messages;
    // Comes first because the count and status tested below can still change while files are being
    // added.
    if (IsAdding(context)) {
        messages.ask(QCoreApplication::translate("JoinFiles", "Adding Files. Please be patient!"), MessageIcon::Information);
        return true;
    }
    if (context.list->count() < 2) {
        messages.ask(QCoreApplication::translate("JoinFiles", "Please, Add at least 2 files to your list."), MessageIcon::Exclamation);
        return true;
    }
    if (context.list->status() == ListStatus::Red) {
        messages.ask(QCoreApplication::translate("JoinFiles","Unable to join one or more files!\n"
                                    "Please, check your list for incompatible files.\n"
                                    "\n"
                                    "Tip: click the 'Red' icon in the bottom right corner for more information."),
                     MessageIcon::Critical);
        return true;
    }
    // List positions count from 1, so the loop includes count() itself. The message names only the
    // first unreachable item; a list with several is refused again after each rename.
    for (int pos = 1; pos <= context.list->count(); ++pos) {
        if (FileNameIsUnreachable(context.list->filepath(pos))) {
            messages.ask(QCoreApplication::translate("JoinFiles","Unable to join item %1, \"%2\": its file name is not valid UTF-8 text, so "
                                        "the file cannot be opened by this name.\n\n"
                                        "Please, rename the file and add it to the list again.")
                             .arg(pos)
                             .arg(context.list->filepath(pos)),
                         MessageIcon::Critical);
            return true;
        }
    }
    return false;
}

void RequestJoin(ListContext &context, QWidget *mainWindow)
{
    if (JoinRefused(context))
        return;
    // No owner: the dialog is application-modal, so the main window takes no input meanwhile.
    ChooseOutputSettings dialog(context, mainWindow);
    dialog.exec();
}
