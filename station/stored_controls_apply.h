#pragma once

#include <QString>
#include <QStringList>
#include <gst/gst.h>

// Sets the controls stored for the camera (its [OVLADANI ...] section of the settings file in
// iniFile) on it: at its start, after it came back, after a format change. One message for
// each control it lacks, refuses or changes, or for controls it cannot open; nothing is done
// (the camera not even opened) when nothing is stored for it.
QStringList ApplyStoredControls(GstDevice* device, const QString& iniFile);
