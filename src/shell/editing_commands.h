#pragma once
// The list editing and list file commands the main window routes to.
#include "change_list_type.h"
#include "item_clipboard.h"
#include "item_moves.h"
#include "item_operations.h"
#include "list_file_commands.h"

class QWidget;
struct ListContext;

void ShowSortWizard(ListContext &context, QWidget *parent);
void ShowRemoveWizard(ListContext &context, QWidget *parent);
