#pragma once

#include "common/bitmap.h"
#include "common/coalesced_notifier.h"
#include "capture/frame_decoder.h"
#include "capture/gst_handle.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <mutex>

// Frames for the small live preview. The streaming thread hands each new frame over with
// Push(), which only swaps a reference under a short lock and posts at most one pending
// notification; the user-interface thread answers frameReady() by asking for Latest(), which
// decodes the frame reduced to about the preview's size (a JPEG by libjpeg's DCT scaling, a
// raw frame by taking every n-th pixel): the preview never costs a full decode.
class PreviewFeed : public QObject {
    Q_OBJECT
  public:
    explicit PreviewFeed(QObject* parent = nullptr);
    ~PreviewFeed() override;

    // The newest frame scaled to TargetSize() (the frame's own size when that is empty), as
    // RGB32; false, with out untouched, when there is none. User-interface thread only.
    bool Latest(QImage& out) const;
    void SetTargetSize(QSize size);
    QSize TargetSize() const;

    // Streaming side: keeps a reference to sample (a camera frame) and notifies the UI thread.
    void Push(GstSample* sample);
    // Drops the frame (camera stopped) and notifies, so the widget paints its background.
    void Clear();

  signals:
    void frameReady();

  private:
    mutable std::mutex mutex_;  // guards the three below; held only to swap or copy them
    GstSamplePtr latest_;
    std::uint64_t version_ = 0;  // counts the frames pushed
    QSize target_{97, 73};
    CoalescedNotifier notifier_;  // frameReady() once for any number of frames in between

    // User-interface thread only: the last frame decoded, kept for repaints without a new one.
    mutable FrameDecoder decoder_;
    mutable Bitmap reduced_;
    mutable std::uint64_t decodedVersion_ = 0;
    mutable QSize decodedFor_;
};
