/*
 * Passes the newest camera frame from the streaming thread to the window at a limited pace. Push
 * stores the frame and raises version_ under the mutex; the first one also queues startRefresh,
 * which starts a timer on this object's thread. Each tick compares version_ with the last
 * announced value and emits frameReady if it moved, and Latest decodes on demand, outside the
 * lock.
 */
#include "capture/preview_feed.h"

#include "capture/bitmap_scale.h"

PreviewFeed::PreviewFeed(QObject* parent) : QObject(parent) {
    // 1000 / 10 gives a tick every 100 ms.
    refreshTimer_.setInterval(1000 / RefreshesPerSecond);
    connect(&refreshTimer_, &QTimer::timeout, this, &PreviewFeed::refresh);
}
PreviewFeed::~PreviewFeed() = default;

bool PreviewFeed::Latest(QImage& out) const {
    CameraFrame frame;
    std::uint64_t version = 0;
    QSize size;
    Orientation orientation;
    {
        std::lock_guard lock(mutex_);
        frame = latest_;
        version = version_;
        size = target_;
        orientation = orientation_;
    }
    if (!frame) return false;
    // A repaint with the same frame, size and orientation reuses reduced_ without decoding.
    if (version != decodedVersion_ || size != decodedFor_ || orientation != decodedAs_) {
        decoder_.SetOrientation(orientation);
        const bool whole = !size.isValid() || size.isEmpty();
        const bool decoded =
            whole ? decoder_.Decode(frame, reduced_)
                  : decoder_.DecodeReduced(frame, size.width(), size.height(), reduced_);
        // The decoded* fields keep describing reduced_, so the next call tries this frame again.
        if (!decoded) return false;
        decodedVersion_ = version;
        decodedFor_ = size;
        decodedAs_ = orientation;
    }
    if (reduced_.empty()) return false;
    ScaleToImage(reduced_, size, out);
    return true;
}

void PreviewFeed::SetTargetSize(QSize size) {
    std::lock_guard lock(mutex_);
    target_ = size;
}

void PreviewFeed::SetOrientation(const Orientation& o) {
    std::lock_guard lock(mutex_);
    orientation_ = o;
}

QSize PreviewFeed::TargetSize() const {
    std::lock_guard lock(mutex_);
    return target_;
}

void PreviewFeed::Push(GstBuffer* buffer, GstCaps* caps) {
    CameraFrame incoming{GstBufferPtr::share(buffer), GstCapsPtr()};
    {
        std::lock_guard lock(mutex_);
        // The caps object stays the same for a stream: only its reference moves along.
        incoming.caps =
            caps == latest_.caps.get() ? std::move(latest_.caps) : GstCapsPtr::share(caps);
        std::swap(latest_, incoming);
        ++version_;
    }
    // exchange() returns the old value, so only the first frame after a start or Clear() posts an
    // event.
    if (!refreshing_.exchange(true))
        QMetaObject::invokeMethod(this, "startRefresh", Qt::QueuedConnection);
    // The previous frame is released here, outside the lock.
}

void PreviewFeed::startRefresh() {
    if (!refreshing_.load()) return;  // cleared since the frame that asked for it
    if (!refreshTimer_.isActive()) refreshTimer_.start();
    refresh();  // the first frame shows at once
}

void PreviewFeed::refresh() {
    std::uint64_t version = 0;
    {
        std::lock_guard lock(mutex_);
        version = version_;
    }
    // Several frames pushed between two ticks lead to one signal.
    if (version == announcedVersion_) return;
    announcedVersion_ = version;
    emit frameReady();
}

void PreviewFeed::Clear() {
    CameraFrame old;
    {
        std::lock_guard lock(mutex_);
        std::swap(latest_, old);
        // Counts as a change although no frame came, so the refresh() below does emit.
        ++version_;
    }
    refreshTimer_.stop();
    // Lets the next Push ask for startRefresh again; a startRefresh still queued from before sees
    // false and does nothing.
    refreshing_.store(false);
    refresh();
}
