#include "common/coalesced_notifier.h"

#include <QMetaObject>

void CoalescedNotifier::Notify() {
    if (pending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, "fire", Qt::QueuedConnection);
}

void CoalescedNotifier::fire() {
    // Cleared before the signal, so a notification that comes meanwhile wakes us again.
    pending_.store(false);
    emit fired();
}
