#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "settings/runtime_settings.h"
#include "station/snapshot_output.h"

class Station;
class WebServer;
class StatusSections;

// The HTTP server as an output of the station: it gets every saved snapshot, the camera's
// state and live frames, and the failing conditions. It starts once the settings are loaded
// (at the first snapshot or when the event loop runs, whichever comes first) and starts again
// when a load changes [WEB]; a server that cannot start is reported once and the station runs
// on without it.
class WebOutput : public QObject, public SnapshotOutput {
  public:
    // sections: what other outputs add to /status.json.
    WebOutput(Station& station, std::shared_ptr<const StatusSections> sections);
    ~WebOutput() override;

    void SnapshotSaved(const SavedSnapshot& snapshot) override;

  private:
    void follow();  // starts, restarts or stops the server as the settings say
    void tellCamera();

    Station& station_;
    const std::shared_ptr<const StatusSections> sections_;
    std::shared_ptr<WebServer> server_;
    WebSettings settings_;  // what the server runs with (or failed to start with)
    bool settled_ = false;  // settings_ holds a loaded configuration
    QTimer errorsTimer_;    // the failing conditions have no signal of their own: looked at
};
