#pragma once

#include "common/bitmap.h"
#include "common/frame_stamp.h"
#include "capture/gst_handle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class FilterGraph;
class QSocketNotifier;

using GstDeviceMonitorPtr = GstHandle<GstDeviceMonitor>;

// Watches the camera that a FilterGraph runs, on the user-interface thread and without ever
// blocking it: reads the pipeline's bus through its poll descriptor, watches devices come and
// go through a started device monitor, and notices a camera that falls silent. A camera that
// fails, ends its stream, is removed or stays silent is lost: the graph stops, the owner hears
// cameraLost() once, and the watch restarts the camera by itself when a device with the same
// identity (DeviceIdentity) is listed again, wherever it is in the list; the first frame after
// that restart brings cameraBack().
//
// A camera that could not be started at all (not listed, or failing as it started) is awaited
// the same way (Await): the watch starts it by itself once it is listed, and its first frame
// brings cameraStarted().
class CameraWatch : public QObject {
    Q_OBJECT
  public:
    explicit CameraWatch(FilterGraph& graph, QObject* parent = nullptr);
    ~CameraWatch() override;

    // Starts watching the camera that the graph runs now (after a successful StartPreview);
    // forgets a loss in progress.
    void Watch();
    // Waits for the configured camera that did not start: the device that the graph failed to
    // start (by its identity), else the one at index of the device list once the list is that
    // long. formatIndex is the format line for a camera the graph never tried; a failed start
    // keeps the line it settled on.
    void Await(int index, int formatIndex);
    // Moves to another camera or format line (the settings changed) without waiting: the graph
    // starts device with formatIndex now, and its first frame brings cameraBack(), or
    // cameraStarted() while the camera is awaited. A device that is missing (null) or fails at
    // once is restarted as a lost one is, found by index in the device list while missing.
    void Switch(GstDevicePtr device, int index, int formatIndex);
    // Stops watching, reconnecting and awaiting (the camera switched off, the window closing).
    void Stop();

    bool Watching() const { return state_ != State::Idle; }
    bool Lost() const { return state_ == State::Lost; }
    // The camera has not run yet since Await.
    bool Awaiting() const { return awaiting_ && state_ != State::Idle; }

    // The camera's latest frame (FilterGraph::GrabFrame), or false while the camera is lost:
    // what it left behind is no picture of now.
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) const;

  signals:
    // The camera is lost; message names it and gives the platform's text.
    void cameraLost(const QString& message);
    // The camera is back and delivering again.
    void cameraBack(const QString& message);
    // The awaited camera was started and delivers.
    void cameraStarted(const QString& message);

  private:
    enum class State { Idle, Live, Lost, Restarting };

    void startMonitor();
    void waitForCamera();
    void attachBus();
    void readBus();
    void readMonitor();
    void check();
    void lose(const QString& platformText);
    void tryRestart(GstDevicePtr device);
    GstDevicePtr listedDevice() const;
    bool ours(GstDevice* device) const;
    void follow(GstDevice* device);

    FilterGraph& graph_;
    State state_ = State::Idle;
    QString identity_;  // DeviceIdentity of the watched camera; empty while awaited by position
    QString name_;      // its display name, for the messages
    int index_ = -1;    // the awaited camera's position in the device list
    bool awaiting_ = false;

    GstBusPtr bus_;  // the running pipeline's bus, and its reader
    std::unique_ptr<QSocketNotifier> busReader_;
    GstDeviceMonitorPtr monitor_;  // started at the first watch, and its bus's reader
    GstBusPtr monitorBus_;
    std::unique_ptr<QSocketNotifier> monitorReader_;

    QTimer checkTimer_;
    QElapsedTimer sinceStart_;    // since the (re)start of the camera
    QElapsedTimer sinceRetry_;    // since the last restart attempt
    QElapsedTimer sinceRemoved_;  // since the device left the list, while the bus is silent
};
