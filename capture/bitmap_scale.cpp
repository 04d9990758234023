/*
 * Scales a 24-bit frame by nearest-pixel lookup, with one stepper down the rows and a fresh one
 * along each row, so the pixel loop never divides.
 */
#include "capture/bitmap_scale.h"

namespace {

// Steps through the source positions (2 i + 1) * from / (2 * to) for i = 0, 1, ... without a
// division per step: the centres of to equal parts of a length from.
class CentreStepper {
  public:
    CentreStepper(int from, int to)
        : den_(2 * qint64(to)),
          q_(from / den_),
          r_(from % den_),
          stepQ_(2 * qint64(from) / den_),
          stepR_(2 * qint64(from) % den_) {}
    // One carry is enough because r_ and stepR_ are both below den_. For from 5 and to 2, den_ is
    // 4 and the calls give 1, then 3 (1.25 and 3.75 rounded down).
    int Next() {
        const int at = static_cast<int>(q_);
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= den_) {
            r_ -= den_;
            ++q_;
        }
        return at;
    }

  private:
    // den_ must stay first: members are initialised in this order and the others divide by it.
    qint64 den_, q_, r_, stepQ_, stepR_;
};

}  // namespace

void ScaleToImage(const Bitmap& frame, QSize size, QImage& out) {
    if (!size.isValid() || size.isEmpty()) size = QSize(frame.width, frame.height);
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    if (frame.empty()) return;
    CentreStepper rows(frame.height, size.height());
    for (int y = 0; y < size.height(); ++y) {
        const std::uint8_t* srcRow = frame.row(rows.Next());
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        CentreStepper columns(frame.width, size.width());
        for (int x = 0; x < size.width(); ++x) {
            const std::uint8_t* p = srcRow + 3 * columns.Next();
            dst[x] = qRgb(p[2], p[1], p[0]);
        }
    }
}
