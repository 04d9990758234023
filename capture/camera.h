#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include "capture/camera_watch.h"
#include "capture/filter_graph.h"
#include "common/bitmap.h"
#include "common/frame_stamp.h"

class DeviceList;

// One camera as the program runs it: the pipeline (FilterGraph), its watch (loss, return,
// awaiting) and the watch's bus reader, started and stopped together. Stop() is the one place
// that knows the order: the watch first, so it never reads the bus of a graph going away.
//
// The camera is Running (delivering), Lost (it failed or went away; the watch restarts it when
// it is back), Awaited (it never started; the watch starts it once it is listed) or Off.
class Camera : public QObject {
    Q_OBJECT
  public:
    enum class State { Off, Running, Lost, Absent };

    explicit Camera(QObject* parent = nullptr);  // throws as FilterGraph() does
    ~Camera() override;

    // Starts the camera at index of devices with the format line and watches it; throws as
    // FilterGraph::StartPreview, leaving the camera stopped.
    void Start(const DeviceList* devices, int index, int formatIndex);
    // Moves to camera index of devices with the format line without waiting for it
    // (CameraWatch::Switch): its first frame brings back(), or started() while awaited.
    void Switch(const DeviceList* devices, int index, int formatIndex);
    // Waits for the configured camera that did not start (CameraWatch::Await).
    void Await(int index, int formatIndex);
    void Stop();

    State state() const;
    bool Running() const { return graph_.Running(); }
    bool Awaiting() const { return watch_.Awaiting(); }
    bool Watching() const { return watch_.Watching(); }

    // The latest frame with its stamp; false while the camera is lost (CameraWatch::GrabFrame).
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) const { return watch_.GrabFrame(bmp, stamp); }
    // The latest frame reduced for display (FilterGraph::GrabReduced).
    bool GrabReduced(Bitmap& bmp, int minWidth, int minHeight) const {
        return graph_.GrabReduced(bmp, minWidth, minHeight);
    }
    // The newest preview frame while the camera runs.
    bool LatestPreview(QImage& out) { return graph_.Running() && graph_.Preview().Latest(out); }

    // The camera's frames turned and mirrored so from now on, for every use of them.
    void SetOrientation(const Orientation& o) { graph_.SetOrientation(o); }

    // For inspection and tests: the graph underneath.
    FilterGraph& Graph() { return graph_; }

  signals:
    void started(const QString& message);  // the awaited camera runs
    void lost(const QString& message);     // names the camera and the platform's text
    void back(const QString& message);     // the lost camera delivers again
    void frame();                          // a new frame (at most one notification waiting)
    void stateChanged();

  private:
    FilterGraph graph_;
    CameraWatch watch_{graph_};  // after the graph: it goes first
};
