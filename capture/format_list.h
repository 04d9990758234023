#pragma once

#include <QString>
#include <QStringList>
#include <gst/gst.h>

class DeviceList;

// Replaces lines by one line per format that camera index of list offers, in the camera's
// order, and summaries (when given) by each line's FormatSummary. An index outside a fresh
// enumeration raises EIntfCastError with both untouched; a camera that offers nothing raises
// EListError(0) after both were cleared.
void ListDeviceFormats(DeviceList& list, int index, QStringList& lines,
                       QStringList* summaries = nullptr);

// One format as a line in the DirectShow wording, e.g.
// "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 640X480, 16 bits".
QString FormatLine(const GstStructure* format);

// What tells formats apart at a glance: the size and rate the camera streams and the subtype,
// e.g. "640 x 480, 30 fps, YUY2" (ranges settled as the stream settles them). Empty for a
// format without a picture size.
QString FormatSummary(const GstStructure* format);
