#include "owner_mailbox.h"

#include <QMetaObject>

void OwnerMailbox::post(std::function<void()> notice)
{
    std::lock_guard lock(mutex_);
    // Queued to the owner: dropped by Qt with the owner when it goes before the notice runs.
    if (owner_)
        QMetaObject::invokeMethod(owner_, std::move(notice), Qt::QueuedConnection);
}

void OwnerMailbox::close()
{
    std::lock_guard lock(mutex_);
    owner_ = nullptr;
}
