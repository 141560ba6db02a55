#include "file_adding.h"

#include "list_change.h"

#include "adding_progress.h"
#include "list_context.h"
#include "list_totals.h"
#include "media_info_handle.h"
#include "media_list.h"
#include "media_property_reader.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QString AddingFilesText()
{
    return QCoreApplication::translate("AddFiles", "Adding Files...");
}

} // namespace

FileAdding::FileAdding(ListContext &context, QStringList paths)
    : QObject(context.list), context_(context), paths_(std::move(paths)), listType_(context.list->listType()), columns_(context.list->columns())
{
    MediaInfoHandle::prepareLibrary();
    before_ = context_.list->snapshot();
    if (context_.progress) {
        context_.progress->showProgress(AddingFilesText(), total());
        context_.progress->setProgressValue(1);
    }
    startReading();
}

FileAdding::~FileAdding()
{
    pool_.reset();
}

void FileAdding::startReading()
{
    readFrom_ = taken_;
    const QPointer<FileAdding> self(this);
    std::function<MediaItem(ListType, const QString &)> read = context_.readItem;
    if (!read)
        read = ReadMediaItem;
    pool_ = std::make_unique<OrderedReadingPool<MediaItem>>(
        paths_.mid(readFrom_), [type = listType_, read](const QString &path) { return read(type, path); },
        context_.readingThreads, 0, [self] {
            // On a worker thread: only the news goes across.
            QMetaObject::invokeMethod(self, [self] {
                if (self)
                    self->takeReady();
            }, Qt::QueuedConnection);
        });
}

void FileAdding::append(const QStringList &paths)
{
    if (!running_ || paths.isEmpty())
        return;
    paths_ += paths;
    if (context_.progress)
        context_.progress->showProgress(AddingFilesText(), total());
    if (context_.progress)
        context_.progress->setProgressValue(std::max(1, taken_));
    // The pool has all of its share; the new files follow when it has handed that out.
}

void FileAdding::takeReady()
{
    if (!running_ || !pool_)
        return;
    MediaList &list = *context_.list;
    for (;;) {
        MediaItem item;
        bool failed = false;
        const auto take = pool_->tryTakeNext(&item, &failed);
        if (take == OrderedReadingPool<MediaItem>::Take::NotYet)
            return;
        if (take == OrderedReadingPool<MediaItem>::Take::End) {
            if (taken_ < total()) {
                startReading(); // files appended meanwhile
                return;
            }
            finish();
            return;
        }
        const QString &path = paths_.at(taken_);
        // The list's type or columns changed since the reading began: read it again as the list
        // now stands. A read that failed is tried once more here, where a failure reaches somebody.
        if (failed || list.listType() != listType_ || list.columns() != columns_)
            list.appendItem(ReadMediaItem(list.listType(), path));
        else
            list.appendItem(std::move(item));
        ++taken_;
        if (context_.progress)
            context_.progress->setProgressValue(taken_);
        // Whoever heard of the new item may have stopped the run (a cancel, a new list).
        if (!running_)
            return;
    }
}

void FileAdding::stop()
{
    if (!running_)
        return;
    if (pool_)
        pool_->stop();
    finish();
}

void FileAdding::finish()
{
    running_ = false;
    if (context_.progress)
        context_.progress->hideProgress();
    RefreshListTotals(context_);
    if (context_.history && context_.changeDepth == 0) {
        MediaList::Snapshot after = context_.list->snapshot();
        if (!(after == before_))
            context_.history->record(QCoreApplication::translate("ListChange", "Add Files"), std::move(before_), std::move(after));
    }
    emit finished();
    // Gone once control is back in the event loop: the caller may still be inside this run.
    if (context_.adding == this)
        context_.adding = nullptr;
    deleteLater();
}

void StartAdding(ListContext &context, const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (context.adding && context.adding->running()) {
        context.adding->append(paths);
        return;
    }
    context.adding = new FileAdding(context, paths);
}

bool IsAdding(const ListContext &context)
{
    return context.adding && context.adding->running();
}

void StopAdding(ListContext &context)
{
    if (context.adding)
        context.adding->stop();
}
