#pragma once

#include <QString>
#include <QStringList>
#include <gst/gst.h>

class DeviceList;

// Replaces lines by one line per format that camera index of list offers, in the camera's
// order. An index outside a fresh enumeration raises EIntfCastError with lines untouched; a
// camera that offers nothing raises EListError(0) after lines were cleared.
void ListDeviceFormats(DeviceList& list, int index, QStringList& lines);

// One format as a line in the DirectShow wording, e.g.
// "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 640X480, 16 bits".
QString FormatLine(const GstStructure* format);
