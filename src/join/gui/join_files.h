#pragma once

class QWidget;
struct ListContext;

// "Join Files!" (F5 and the toolbar): refuses a list that cannot be joined yet, otherwise asks
// for the output settings and runs the join. Returns when every window it opened has closed.
// mainWindow owns the join window.
void RequestJoin(ListContext &context, QWidget *mainWindow);

// Shows the message of the first check that refuses a join now; false when none refuses.
bool JoinRefused(ListContext &context);
