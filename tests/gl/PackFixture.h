// A small "stuff.dat" for GL tests: files written into a fresh temporary directory, packed there
// by the real pack writer, and made the data the entry readers see.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"

namespace packfixture {

using Entries = std::map<std::string, std::vector<std::uint8_t>>;

inline std::filesystem::path& fixtureDir() {
    static std::filesystem::path dir;
    return dir;
}

inline void removeFixtureDir() {
    std::error_code ignored;
    if (!fixtureDir().empty()) std::filesystem::remove_all(fixtureDir(), ignored);
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Packs the entries (names such as "Data/x.png") and points dataDir and packDirectory at them.
// The directory goes away when the process exits, death-test children included.
inline void usePack(const Entries& entries) {
    removeFixtureDir();
    std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-fwres-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    static const bool cleanupRegistered = (std::atexit(removeFixtureDir), true);
    (void)cleanupRegistered;
    fixtureDir() = pattern;
    const std::filesystem::path dir = fixtureDir();
    std::string names;
    for (const auto& [name, bytes] : entries) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        names += " '" + name + "'";
    }
    std::filesystem::copy_file(std::filesystem::path(BRIMVALE_BIN_DIR) / "packfiles", dir / "packfiles");
    const std::string command = "cd '" + dir.string() + "' && ./packfiles" + names + " > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    dataDir.set(dir.string() + "/");
    packDirectory.set(loadPack((dir / "stuff.dat").string()));
}

}  // namespace packfixture
