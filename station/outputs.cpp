#include "station/outputs.h"

#include "station/command_output.h"
#include "station/info_file_output.h"
#include "station/upload_output.h"
#include "station/web_output.h"
#include "web/status_sections.h"

std::vector<std::unique_ptr<SnapshotOutput>> MakeOutputs(Station& station) {
    std::vector<std::unique_ptr<SnapshotOutput>> outputs;
    // The info file first: the command is handed its path.
    outputs.push_back(std::make_unique<InfoFileOutput>(station));
    outputs.push_back(std::make_unique<CommandOutput>(station));
    // What the uploader tells of itself, for /status.json.
    auto sections = std::make_shared<StatusSections>();
    outputs.push_back(std::make_unique<UploadOutput>(station, sections));
    outputs.push_back(std::make_unique<WebOutput>(station, sections));
    return outputs;
}
