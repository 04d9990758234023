#pragma once

#include "common/bitmap.h"
#include "capture/frame_decoder.h"
#include "capture/gst_handle.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

// Frames for the small live preview (and online mode's picture). The streaming thread hands
// each new frame over with Push(), which only swaps a reference under a short lock: it never
// wakes the user-interface thread. That thread looks for a new frame RefreshesPerSecond times a
// second while frames come and then emits frameReady(); the window answers by asking for
// Latest(), which decodes the frame reduced to about the preview's size (a JPEG by libjpeg's DCT
// scaling, a raw frame by taking every n-th pixel): the preview never costs a full decode, and
// a camera's 30 frames a second cost the window only RefreshesPerSecond repaints. Snapshots
// are not paced by this: they take the grabber's newest frame.
class PreviewFeed : public QObject {
    Q_OBJECT
  public:
    static constexpr int RefreshesPerSecond = 10;

    explicit PreviewFeed(QObject* parent = nullptr);
    ~PreviewFeed() override;

    // The newest frame scaled to TargetSize() (the frame's own size when that is empty), as
    // RGB32; false, with out untouched, when there is none. User-interface thread only.
    bool Latest(QImage& out) const;
    void SetTargetSize(QSize size);
    QSize TargetSize() const;
    // The frames shown from now on are turned and mirrored so.
    void SetOrientation(const Orientation& o);

    // Streaming side: keeps a reference to the camera's frame (buffer in the format caps).
    void Push(GstBuffer* buffer, GstCaps* caps);
    // Drops the frame (camera stopped) and emits frameReady(), so the widget paints its
    // background. User-interface thread only.
    void Clear();

  signals:
    void frameReady();

  private slots:
    void startRefresh();

  private:
    void refresh();

    mutable std::mutex mutex_;  // guards the three below; held only to swap or copy them
    CameraFrame latest_;
    std::uint64_t version_ = 0;  // counts the frames pushed
    QSize target_{97, 73};
    Orientation orientation_;
    // Set by the first frame after the start or a Clear(): the one time the streaming thread
    // asks the user-interface thread to start looking.
    std::atomic<bool> refreshing_{false};

    // User-interface thread only.
    QTimer refreshTimer_;
    std::uint64_t announcedVersion_ = 0;

    // User-interface thread only: the last frame decoded, kept for repaints without a new one.
    mutable FrameDecoder decoder_;
    mutable Bitmap reduced_;
    mutable std::uint64_t decodedVersion_ = 0;
    mutable QSize decodedFor_;
    mutable Orientation decodedAs_;
};
