#pragma once

#include <QWidget>
#include <mutex>

#include "common/bitmap.h"

// The window's picture control: paints the shared bitmap stretched to the control, under the
// picture lock, so a frame written from the streaming thread is never painted half-copied.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);
    // The picture to paint and its lock; nothing is painted until they are set.
    void SetSource(std::mutex& lock, const Bitmap& bitmap);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::mutex* lock_ = nullptr;
    const Bitmap* bitmap_ = nullptr;
};
