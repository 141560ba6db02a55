#include "undo_history.h"

#include "list_context.h"
#include "list_totals.h"

#include <QUndoCommand>

namespace {

// Puts the list back as it stood before or after a change.
class ListStep : public QUndoCommand
{
public:
    ListStep(ListContext &context, const QString &text, MediaList::Snapshot before, MediaList::Snapshot after)
        : QUndoCommand(text), context_(context), before_(std::move(before)), after_(std::move(after))
    {
    }
    void undo() override { put(before_); }
    void redo() override
    {
        // Pushed once the change has been made: the first redo has nothing to do.
        if (done_)
            put(after_);
        done_ = true;
    }

private:
    void put(const MediaList::Snapshot &items)
    {
        context_.list->restore(items);
        RefreshListTotals(context_);
    }

    ListContext &context_;
    MediaList::Snapshot before_;
    MediaList::Snapshot after_;
    bool done_ = false;
};

// Enough steps for any afternoon's editing; each holds a pointer per item and the items it
// changed.
constexpr int kUndoSteps = 200;

} // namespace

UndoHistory::UndoHistory(ListContext &context, QObject *parent) : QObject(parent), context_(context)
{
    stack_.setUndoLimit(kUndoSteps);
    connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit unsavedChangesChanged(!clean); });
}

void UndoHistory::record(const QString &text, MediaList::Snapshot before, MediaList::Snapshot after)
{
    stack_.push(new ListStep(context_, text, std::move(before), std::move(after)));
}

void UndoHistory::reset()
{
    stack_.clear();
    stack_.setClean();
}

void UndoHistory::markSaved()
{
    stack_.setClean();
}
