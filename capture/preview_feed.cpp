#include "preview_feed.h"

#include <gst/video/video.h>

namespace {

// Nearest-neighbour scaling straight from the mapped frame: the preview is tiny, so this
// reads only the pixels it shows instead of converting the whole frame first.
void scaleInto(QImage& out, QSize size, const GstVideoFrame& frame) {
    const int w = GST_VIDEO_FRAME_WIDTH(&frame);
    const int h = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* src = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    if (!size.isValid() || size.isEmpty()) size = QSize(w, h);
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* srcRow = src + static_cast<qsizetype>(y * qint64(h) / size.height()) * stride;
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uchar* p = srcRow + (x * qint64(w) / size.width()) * 3;
            dst[x] = qRgb(p[2], p[1], p[0]);
        }
    }
}

}  // namespace

PreviewFeed::PreviewFeed(QObject* parent) : QObject(parent) {
    connect(&notifier_, &CoalescedNotifier::fired, this, &PreviewFeed::frameReady);
}
PreviewFeed::~PreviewFeed() = default;

bool PreviewFeed::Latest(QImage& out) const {
    GstSamplePtr sample;
    QSize size;
    {
        std::lock_guard lock(mutex_);
        sample = latest_;
        size = target_;
    }
    if (!sample) return false;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstCaps* caps = gst_sample_get_caps(sample.get());
    if (!buffer || !caps || !gst_video_info_from_caps(&info, caps) ||
        GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR)
        return false;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return false;
    scaleInto(out, size, frame);
    gst_video_frame_unmap(&frame);
    return true;
}

void PreviewFeed::SetTargetSize(QSize size) {
    std::lock_guard lock(mutex_);
    target_ = size;
}

QSize PreviewFeed::TargetSize() const {
    std::lock_guard lock(mutex_);
    return target_;
}

void PreviewFeed::Push(GstSample* sample) {
    GstSamplePtr incoming = GstSamplePtr::share(sample);
    {
        std::lock_guard lock(mutex_);
        std::swap(latest_, incoming);
    }
    notifier_.Notify();  // the previous frame is released here, outside the lock
}

void PreviewFeed::Clear() {
    GstSamplePtr old;
    {
        std::lock_guard lock(mutex_);
        std::swap(latest_, old);
    }
    notifier_.Notify();
}
