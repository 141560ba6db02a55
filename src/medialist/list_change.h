#pragma once
#include "media_list.h"

#include <QString>

struct ListContext;

// Where the changes of the list's items are kept so they can be undone (the window's undo
// stack). The list's commands tell it of each change; a new list, an opened list and a saved
// list mark where the list stands.
class ListHistory
{
public:
    virtual ~ListHistory() = default;
    // A command changed the items from before to after; text names it ("Remove Item").
    virtual void record(const QString &text, MediaList::Snapshot before, MediaList::Snapshot after) = 0;
    // A new or opened list: nothing before it can be undone, and it has no changes.
    virtual void reset() = 0;
    // The list was saved: it has no changes from here.
    virtual void markSaved() = 0;
};

// One change of the list by a command, from its start to its end: records the items before and
// after with the context's history, when the items changed. A change inside another (a command
// that calls another) is part of the outer one.
class ListChange
{
public:
    ListChange(ListContext &context, const QString &text);
    ~ListChange();
    ListChange(const ListChange &) = delete;
    ListChange &operator=(const ListChange &) = delete;

private:
    ListContext &context_;
    QString text_;
    MediaList::Snapshot before_;
    bool outermost_ = false;
};
