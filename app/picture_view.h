#pragma once

#include <QImage>
#include <QWidget>
#include <mutex>

#include "common/bitmap.h"

// The window's picture control: paints the shared bitmap stretched to the control, under the
// picture lock, so a frame written from another thread is never painted half-copied. The
// stretch is made by hand into an image of the control's size kept between paints: online mode
// repaints it several times a second, and Qt's own stretch of a B,G,R image converts and
// allocates the whole picture every time.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);
    // The picture to paint and its lock; nothing is painted until they are set.
    void SetSource(std::mutex& lock, const Bitmap& bitmap);
    // Repaints the picture where no control above it covers it. For the live refreshes: a
    // control that overlaps the picture (the path label covers its last row) would otherwise
    // be repainted, text and all, with every frame.
    void UpdateUncovered();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::mutex* lock_ = nullptr;
    const Bitmap* bitmap_ = nullptr;
    QImage scaled_;
};
