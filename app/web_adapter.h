#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "settings/runtime_settings.h"
#include "snapshot/info_file.h"

class CameraWatch;
class ErrorReporter;
class FilterGraph;
class WebServer;

// The HTTP server hooked into the main window: the saved snapshots (as the info writer hears
// of them), the camera's state and live frames. It follows the [WEB] settings of each load,
// and a server that cannot start is reported once per configuration.
class WebAdapter : public QObject {
  public:
    WebAdapter(ErrorReporter& reporter, FilterGraph& graph, const CameraWatch& watch,
               std::function<QString()> cameraName);
    ~WebAdapter() override;

    // After each load of the settings: starts, restarts or stops the server.
    void Follow(const WebSettings& settings);
    // A snapshot was saved: image is the last file written (the bytes of every image of it).
    void SnapshotSaved(const InfoImage& image);

  private:
    void tellCamera();

    ErrorReporter& reporter_;
    FilterGraph& graph_;
    const CameraWatch& watch_;
    std::function<QString()> cameraName_;
    std::shared_ptr<WebServer> server_;
    WebSettings settings_;
    bool settled_ = false;
    QTimer stateTimer_;  // the camera's state is looked at, once a second
};
