/*
 * Hands a saved snapshot's folder and image details to WriteInfoFile, with the station's settings
 * at that moment.
 */
#include "station/info_file_output.h"

#include "station/station.h"

void InfoFileOutput::SnapshotSaved(const SavedSnapshot& snapshot) {
    ZapisInfo(snapshot.infoFolderText, snapshot.info);
}

void InfoFileOutput::ZapisInfo(const QString& folderText, const InfoImage& image) {
    WriteInfoFile(folderText, image, station_.Settings(), station_, locale_);
}
