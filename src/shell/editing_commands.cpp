/*
 * Runs the sort and remove wizards as modal dialogs, returning only when the wizard has closed.
 */
#include "editing_commands.h"

#include "remove_wizard.h"
#include "sort_wizard.h"

void ShowSortWizard(ListContext &context, QWidget *parent)
{
    SortWizard wizard(context, parent);
    wizard.exec();
}

void ShowRemoveWizard(ListContext &context, QWidget *parent)
{
    RemoveWizard wizard(context, parent);
    wizard.exec();
}
