#pragma once

#include "capture/camera_controls.h"
#include "capture/gst_handle.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>

class QLabel;
class QWidget;

// The "Obraz" (picture) page of the settings: one widget for each control of a camera (a slider
// with its number, a check box, a list), built from the camera's own list. A change reaches the
// camera at once, so the running preview shows it; OK stores what differs from the defaults in
// the camera's section of the settings file, Storno (or closing) puts back the values the
// camera had when the page opened, "Výchozí" sets every control to its default.
class PictureControlsDialog : public QDialog {
    Q_OBJECT
  public:
    // Throws a ZornikError when the camera's controls cannot be opened.
    PictureControlsDialog(QWidget* owner, GstDevice* device, QString iniFile);
    ~PictureControlsDialog() override;

    void DefaultsClick();    // "Výchozí"
    void OkClick();          // stores, closes
    void reject() override;  // Storno: the values as they were, closes

    // For tests: the widget of a control (QSlider, QCheckBox, QComboBox), or null.
    QWidget* ControlWidget(std::uint32_t id) const;

  private:
    void build();
    void apply(const CameraControl& control, std::int64_t value);
    void setWidgetValue(const CameraControl& control, std::int64_t value);
    std::int64_t widgetValue(const CameraControl& control) const;

    std::unique_ptr<ControlPort> port_;
    QString identity_;
    QString iniFile_;
    ControlList controls_;  // as the page opened, with the values then
    std::map<std::uint32_t, QWidget*> widgets_;
    QLabel* problem_ = nullptr;  // the camera's last refusal
};
