#pragma once

#include <QString>

// What the station shows, and where a window would stand: the window implements it, the
// program without a window keeps only the position. Every call comes on the station's thread.
class StationView {
  public:
    virtual ~StationView() = default;
    virtual void SetInfoLabel(const QString& text) { (void)text; }  // lInfo
    virtual void SetPathLabel(const QString& text) { (void)text; }  // lPath
    virtual void PictureChanged() {}  // the picture changed (the picture lock is free)
    virtual void SetAlwaysOnTop() {}
    virtual void SetWindowTop(int top) { (void)top; }
    virtual void SetWindowLeft(int left) { (void)left; }
    // The screen's logical resolution, which sets the stamp's pixel size.
    virtual int StampDpi() const { return 96; }
    virtual void ShowCameraOn() {}    // the camera runs: it can be switched off, snapshots taken
    virtual void ShowCameraLost() {}  // the live picture is gone
};
