#pragma once

#include <QString>
#include <functional>

#include "timelapse/archive_range.h"

// What video to make: the archive images of baseName in folder (paths of this system) within
// range, at fps frames a second, into output.
struct TimelapseJob {
    QString folder;
    QString baseName;
    ArchiveTimeRange range;
    int fps = 25;
    QString output;
};

inline constexpr int kMaxTimelapseFps = 120;

// What a run tells while it works; each may be empty. Called on the caller's thread.
struct TimelapseEvents {
    std::function<void(int done, int total)> progress;    // at the start, then after each image
    std::function<void(const QString& message)> skipped;  // an image left out, named
    std::function<bool()> cancelled;                      // asked between images
};

struct TimelapseResult {
    enum class Outcome { Written, Refused, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    int frames = 0;   // frames in the video
    int skipped = 0;  // images left out
    QString message;  // for the user: what was written, or why nothing was
};

// The reason output can't be a time-lapse's file, or empty: only a name ending in ".webm",
// which is never one of the files the snapshots write, and one that is not a folder.
QString TimelapseOutputProblem(const QString& output);

// Makes the video: one frame per image that decodes without fault, in the order of the
// images' times, at the size of the first such image (the others scaled to it). The video is
// written under a temporary name beside output and takes output's name only once it is
// complete (replacing a file of that name); cancelled, refused or failed, nothing is left.
// The images are only read.
TimelapseResult MakeTimelapse(const TimelapseJob& job, const TimelapseEvents& events);
