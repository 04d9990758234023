#pragma once

#include <libsoup/soup.h>

#include <functional>

#include "web/shared_frame.h"

// One viewer of a multipart JPEG stream. Each frame goes out as its part (header, JPEG and
// closing boundary in one buffer), shared with the other viewers. While a frame is being
// written, at most one more waits: a newer frame replaces it, so a slow viewer gets fewer
// frames, never a growing queue. Lives on the server's thread.
class MjpegViewer {
  public:
    // msg: the paused response of the stream; ended is called once the response is over
    // (the viewer left or was cut off), after which the viewer may be destroyed. Frames
    // offered carry their part (WithPart).
    MjpegViewer(SoupServerMessage* msg, std::function<void(MjpegViewer*)> ended);
    ~MjpegViewer();
    MjpegViewer(const MjpegViewer&) = delete;
    MjpegViewer& operator=(const MjpegViewer&) = delete;

    void Offer(const SharedFrame& frame);
    // Ends the stream of a viewer that left, or that has not taken a frame within timeout
    // (microseconds of the monotonic clock, as now).
    void Check(gint64 now, gint64 timeout);

  private:
    static void onWroteChunk(SoupServerMessage* msg, gpointer self);
    static void onFinished(SoupServerMessage* msg, gpointer self);
    void send(const SharedFrame& frame);
    void end(GSocket* socket);

    SoupServerMessage* msg_;  // a reference of our own
    std::function<void(MjpegViewer*)> ended_;
    int chunksInFlight_ = 0;   // appended and not yet written
    SharedFrame waiting_;      // the newest frame that came while one was being written
    SharedBytes lastOffered_;  // the part last offered, to skip the same frame offered again
    gint64 inFlightSince_ = 0;
    bool ending_ = false;
    bool over_ = false;
};
