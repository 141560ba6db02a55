/*
 * Flips a list between audio and video in two phases: an optional save and clear, then a rebuild
 * of the columns for the new type. The list's current type decides the direction, and an empty
 * list goes straight to the rebuild without a question.
 */
#include "change_list_type.h"

#include "list_context.h"
#include "list_file_commands.h"
#include "list_functions.h"
#include "list_layout.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QCoreApplication>

void ChangeListType(ListContext &context)
{
    MediaList &list = *context.list;
    if (list.count() > 0) {
        const MessageAnswer answer = context.services.messages->ask(
            QCoreApplication::translate("ChangeListType","Warning: this action will clear your list, and then change the type of list.\n\n"
                           "Would you like to save your list first?"),
            MessageIcon::Warning, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Yes) {
            SaveOutcome outcome = SaveOutcome::Cancelled;
            SaveListFile(context, false, &outcome);
            // The user asked to keep the list: when it could not be written, it must not go.
            if (outcome == SaveOutcome::Failed)
                return;
        } else if (answer != MessageAnswer::No) {
            // Cancel ends here, before anything in the list has changed.
            return;
        }
        ClearList(context, false);
    }
    EndAdding(context);
    ClearColumns(list);
    AddCommonColumns(list);
    // Any type other than Audio takes the second branch and becomes Audio.
    if (list.listType() == ListType::Audio) {
        list.setListType(ListType::Video);
        AddWmvColumns(list);
    } else {
        list.setListType(ListType::Audio);
        AddWmaColumns(list);
    }
}
