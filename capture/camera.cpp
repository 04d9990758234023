#include "capture/camera.h"

#include <QScopeGuard>

#include "capture/device_list.h"

Camera::Camera(QObject* parent) : QObject(parent) {
    connect(&graph_.Preview(), &PreviewFeed::frameReady, this, &Camera::frame);
    connect(&watch_, &CameraWatch::cameraLost, this, [this](const QString& message) {
        emit stateChanged();
        emit lost(message);
    });
    connect(&watch_, &CameraWatch::cameraBack, this, [this](const QString& message) {
        emit stateChanged();
        emit back(message);
    });
    connect(&watch_, &CameraWatch::cameraStarted, this, [this](const QString& message) {
        emit stateChanged();
        emit started(message);
    });
}

Camera::~Camera() {
    // Frames must stop reaching the watch before the graph goes; no news from here on.
    blockSignals(true);
    try {
        Stop();
    } catch (...) {
        // A graph that fails to stop while the program ends has nobody left to tell.
    }
}

void Camera::Start(const DeviceList* devices, int index, int formatIndex) {
    watch_.Stop();
    const auto told = qScopeGuard([this] { emit stateChanged(); });
    graph_.StartPreview(devices, index, formatIndex);
    watch_.Watch();
}

void Camera::Switch(const DeviceList* devices, int index, int formatIndex) {
    watch_.Switch(devices ? devices->DeviceMoniker(index) : nullptr, index, formatIndex);
    emit stateChanged();
}

void Camera::Await(int index, int formatIndex) {
    watch_.Await(index, formatIndex);
    emit stateChanged();
}

void Camera::Stop() {
    // Frames and bus messages must stop reaching the watch before the graph goes.
    watch_.Stop();
    graph_.StopPreview();
    emit stateChanged();
}

Camera::State Camera::state() const {
    if (watch_.Awaiting()) return State::Absent;
    if (watch_.Lost()) return State::Lost;
    if (graph_.Running()) return State::Running;
    return watch_.Watching() ? State::Lost : State::Off;
}
