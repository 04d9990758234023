#pragma once

#include <QWidget>
#include <mutex>

#include "bitmap.h"

// The window's picture control: paints the shared bitmap stretched to the control, under the
// picture lock, so a frame written from the streaming thread is never painted half-copied.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    PictureView(std::mutex& lock, const Bitmap& bitmap, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::mutex& lock_;
    const Bitmap& bitmap_;
};
