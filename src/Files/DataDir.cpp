// Finds the data directory beside the running executable and holds it for every file access.
#include "Files/DataDir.h"

#include <filesystem>
#include <system_error>

#include "base/Error.h"
#include "platform/ExecutablePath.h"

Slot<std::string> dataDir("dataDir", "./");

void findDataDir() { findDataDirOf(executablePath()); }

void findDataDirOf(std::string_view executable) {
    const PathParts parts = splitPath(executable);
    std::error_code error;  // a failure while looking counts as "not there"
    const std::string rejoined = parts.pp_directory + parts.pp_fileName;
    if (rejoined.empty() || !std::filesystem::is_regular_file(rejoined, error))
        fatalError("fatal error: demo executable not found");
    dataDir.set(parts.pp_directory);
}
