#pragma once
#include "list_change.h"

#include <QObject>
#include <QUndoStack>

struct ListContext;

// The window's undo stack for the list: every change a command records is one step (an add of
// a thousand files too), undone and redone by putting back the items as they stood. The stack's
// clean state is the saved (or new, or opened) list: whether the list has unsaved changes.
class UndoHistory : public QObject, public ListHistory
{
    Q_OBJECT
public:
    explicit UndoHistory(ListContext &context, QObject *parent = nullptr);

    QUndoStack *stack() { return &stack_; }
    bool hasUnsavedChanges() const { return !stack_.isClean(); }

    void record(const QString &text, MediaList::Snapshot before, MediaList::Snapshot after) override;
    void reset() override;
    void markSaved() override;

signals:
    void unsavedChangesChanged(bool unsaved);

private:
    ListContext &context_;
    QUndoStack stack_;
};
