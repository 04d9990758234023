#pragma once

#include "capture/capture_system.h"
#include "capture/device_list.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <gtest/gtest.h>

#include "tests/common/event_wait.h"

#include <functional>

inline const QString kCamera1 = QStringLiteral("Zornik testovací kamera 1");
inline const QString kCamera2 = QStringLiteral("Zornik testovací kamera 2");
inline const QString kCamera3 = QStringLiteral("Zornik testovací kamera 3");

// Position of the device named name, or -1. Tests look cameras up by name so that a real
// camera on the machine (listed first) does not shift them.
inline int IndexOf(const DeviceList& list, const QString& name) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.DeviceFriendlyName(i) == name) return i;
    return -1;
}

class CaptureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterSyntheticCamera(); }
};
