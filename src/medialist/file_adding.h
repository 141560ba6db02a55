#pragma once
#include "list_type.h"
#include "media_item.h"
#include "media_list.h"
#include "ordered_reading_pool.h"

#include <QObject>
#include <QStringList>
#include <memory>

struct ListContext;

// One run of adding files to the list. The files are read on worker threads (one per core);
// the list takes them on the thread that owns the run, in the given order, each as soon as it
// and those before it are read: the workers tell the run by a queued call, so the window stays
// live without any nested event loop. The status bar's adding display shows how far it got.
//
// Files asked for while a run goes on join its end, in the order asked. stop() ends the run at
// once: what was added stays. When the run has ended the totals are rewritten, finished() is
// emitted, and the context forgets the run.
class FileAdding : public QObject
{
    Q_OBJECT
public:
    FileAdding(ListContext &context, QStringList paths);
    ~FileAdding() override;

    // More files for the end of the run.
    void append(const QStringList &paths);
    // Ends the run; the items added so far stay. Safe to call more than once.
    void stop();
    bool running() const { return running_; }
    int total() const { return int(paths_.size()); }
    int added() const { return taken_; }

signals:
    void finished();

private:
    void startReading();
    void takeReady();
    void finish();

    ListContext &context_;
    QStringList paths_;
    ListType listType_;
    QStringList columns_;
    std::unique_ptr<OrderedReadingPool<MediaItem>> pool_;
    MediaList::Snapshot before_; // the items before the run: the whole run is one undo step
    int readFrom_ = 0; // the first path of the pool's share
    int taken_ = 0;
    bool running_ = true;
};

// Starts adding paths to the list, or adds them to the end of the run that goes on.
void StartAdding(ListContext &context, const QStringList &paths);
// Whether files are being added.
bool IsAdding(const ListContext &context);
// Stops the adding run, if any: what was added stays.
void StopAdding(ListContext &context);
