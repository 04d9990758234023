/*
 * Passes each image of a saved snapshot to the after-snapshot command; the setting is read at
 * every snapshot, and an empty one means no command runs.
 */
#include "station/command_output.h"

#include "station/station.h"

CommandOutput::CommandOutput(Station& station) : station_(station) {
    command_.SetSink([&station](const QString& message) { station.Reports().Report(message); });
}

void CommandOutput::SnapshotSaved(const SavedSnapshot& snapshot) {
    const QString& commandLine = station_.Settings().AfterSnapshotCommand;
    if (commandLine.isEmpty()) return;
    for (const SavedImage& image : snapshot.images)
        command_.ImageSaved(image.kind, commandLine, image.path, snapshot.infoPath);
}
