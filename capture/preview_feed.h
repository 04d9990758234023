#pragma once

#include "coalesced_notifier.h"
#include "gst_handle.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <mutex>

// Frames for the small live preview. The streaming thread hands each new frame over with
// Push(), which only swaps a reference under a short lock and posts at most one pending
// notification; the user-interface thread answers frameReady() by asking for Latest().
class PreviewFeed : public QObject {
    Q_OBJECT
  public:
    explicit PreviewFeed(QObject* parent = nullptr);
    ~PreviewFeed() override;

    // The newest frame scaled to TargetSize() (the frame's own size when that is empty), as
    // RGB32; false, with out untouched, when there is none.
    bool Latest(QImage& out) const;
    void SetTargetSize(QSize size);
    QSize TargetSize() const;

    // Streaming side: keeps a reference to sample (a BGR frame) and notifies the UI thread.
    void Push(GstSample* sample);
    // Drops the frame (camera stopped) and notifies, so the widget paints its background.
    void Clear();

  signals:
    void frameReady();

  private:
    mutable std::mutex mutex_;  // guards latest_ and target_; held only to swap or copy them
    GstSamplePtr latest_;
    QSize target_{97, 73};
    CoalescedNotifier notifier_;  // frameReady() once for any number of frames in between
};
