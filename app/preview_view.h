#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The live preview control: black, with the newest camera frame scaled to the control while
// the camera runs. The frame source answers false when there is nothing to show.
class PreviewView : public QWidget {
    Q_OBJECT
  public:
    using FrameSource = std::function<bool(QImage&)>;
    explicit PreviewView(QWidget* parent = nullptr);
    void SetFrameSource(FrameSource source) { source_ = std::move(source); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FrameSource source_;
    QImage frame_;
};
