#include "capture/preview_feed.h"

namespace {

// Nearest-neighbour scaling of the reduced frame into the preview's own size.
void scaleInto(QImage& out, QSize size, const Bitmap& frame) {
    const int w = frame.width;
    const int h = frame.height;
    if (!size.isValid() || size.isEmpty()) size = QSize(w, h);
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const std::uint8_t* srcRow = frame.row(static_cast<int>(y * qint64(h) / size.height()));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const std::uint8_t* p = srcRow + (x * qint64(w) / size.width()) * 3;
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
    std::uint64_t version = 0;
    QSize size;
    {
        std::lock_guard lock(mutex_);
        sample = latest_;
        version = version_;
        size = target_;
    }
    if (!sample) return false;
    if (version != decodedVersion_ || size != decodedFor_) {
        const bool whole = !size.isValid() || size.isEmpty();
        const bool decoded =
            whole ? decoder_.Decode(sample.get(), reduced_)
                  : decoder_.DecodeReduced(sample.get(), size.width(), size.height(), reduced_);
        if (!decoded) return false;
        decodedVersion_ = version;
        decodedFor_ = size;
    }
    if (reduced_.empty()) return false;
    scaleInto(out, size, reduced_);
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
        ++version_;
    }
    notifier_.Notify();  // the previous frame is released here, outside the lock
}

void PreviewFeed::Clear() {
    GstSamplePtr old;
    {
        std::lock_guard lock(mutex_);
        std::swap(latest_, old);
        ++version_;
    }
    notifier_.Notify();
}
