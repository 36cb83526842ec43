// Finds the data directory beside the running executable and holds it for every file access.
#include "Files/DataDir.h"

#include <filesystem>
#include <system_error>

#include "Files/Packed.h"
#include "platform/ExecutablePath.h"

Slot<std::string> dataDir("dataDir", "./");

PathParts splitPath(std::string_view path) {
    std::size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (!joined.empty() && !isPathSeparator(joined.back())) joined += pathSeparator();
    joined += name;
    return joined;
}

void findDataDir() { findDataDirOf(executablePath()); }

void findDataDirOf(std::string_view executable) {
    const PathParts parts = splitPath(executable);
    std::error_code error;  // a failure while looking counts as "not there"
    const std::string rejoined = parts.pp_directory + parts.pp_fileName;
    if (rejoined.empty() || !std::filesystem::is_regular_file(rejoined, error))
        fatalError("fatal error: demo executable not found");
    dataDir.set(parts.pp_directory);
}
