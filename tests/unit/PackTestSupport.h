// Shared fixtures of the packed-data tests: temporary directories, packs built in memory or laid
// on disk as the data, runs of the real programs, and checks of the one line a fatal exit leaves
// on standard output.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"

namespace packtest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh directory (its canonical path, as the programs see it), removed with what it holds.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        td_path = fs::canonical(fs::temp_directory_path()) /
                  ("brimvale-pack-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(td_path);
        fs::create_directories(td_path);
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(td_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return td_path; }
    std::string str() const { return td_path.string(); }

private:
    fs::path td_path;
};

inline void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const fs::path& path, const std::string& text) {
    writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const fs::path& path) {
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Stores a little-endian 32-bit word, as header fields are stored.
inline void putWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Bytes that differ from position to position and from pad bytes (a small LCG).
inline Bytes patterned(std::size_t length, std::uint32_t seed = 1) {
    Bytes bytes(length);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// A PNG file of the pixels (rows of width * channels bytes).
inline Bytes pngOf(int width, int height, int channels, const Bytes& pixels) {
    Bytes png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

// One entry of a pack built in memory: `pe_flags` is the raw flags word.
struct PackEntry {
    std::string pe_name;
    Bytes pe_plain;
    std::uint32_t pe_flags = 1;
};

inline Bytes headerBytes(const File& entry) {
    Bytes header(kHeaderBytes);
    writeHeader(header.data(), entry);
    return header;
}

// A pack laid out as the writer lays it out, but with any flags word (the writer only sets 1).
inline Bytes buildPack(const std::vector<PackEntry>& entries) {
    Bytes pack;
    for (const PackEntry& e : entries) {
        Bytes payload = e.pe_plain;
        const auto length = static_cast<std::int32_t>(payload.size());
        const MD5 digest = md5Masked(payload.data(), digestPad(), length, kPadBytes);
        if (e.pe_flags & 1u) xorBuffer(payload.data(), packPad(), length, kPadBytes);
        Bytes header = headerBytes(File{e.pe_name, digest, Format{}, length, 0});
        putWord(header, 80, e.pe_flags);
        pack.insert(pack.end(), header.begin(), header.end());
        pack.insert(pack.end(), payload.begin(), payload.end());
    }
    return pack;
}

// A pack on disk in a fresh data directory, verified and entered into packDirectory.
class PackOnDisk : public ::testing::Test {
protected:
    void usePack(const std::vector<PackEntry>& entries) {
        writeFile(pod_dir.path() / "stuff.dat", buildPack(entries));
        dataDir.set(pod_dir.str() + "/");
        packDirectory.set(loadPack(joinPath(dataDir.get(), "stuff.dat")));
    }
    // usePack, with the verified bytes held as start-up holds them.
    void useHeldPack(const std::vector<PackEntry>& entries) {
        usePack(entries);
        verifiedPackBytes.set(readVerifiedPack(packFile().string()).vp_bytes);
    }
    void TearDown() override { resetGlobalSlots(); }
    fs::path packFile() const { return pod_dir.path() / "stuff.dat"; }

    TempDir pod_dir;
};

struct RunResult {
    std::string rr_stdout;
    std::string rr_stderr;
    int rr_status;  // exit status, or -1 when the program did not exit normally
};

// Runs `commandLine` through the shell in `dir`, standard output through a pipe.
inline RunResult runIn(const fs::path& dir, const std::string& commandLine) {
    const fs::path errPath = dir / ".stderr";
    const std::string shell = "cd '" + dir.string() + "' && " + commandLine + " 2>'" + errPath.string() + "'";
    RunResult result{"", "", -1};
    std::FILE* pipe = popen(shell.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.rr_stdout.append(buffer, got);
    const int status = pclose(pipe);
    result.rr_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.rr_stderr = readText(errPath);
    fs::remove(errPath);
    return result;
}

// Copies one of the built programs (demo, packfiles, printdigests) into `dir`.
inline void copyProgram(const std::string& name, const fs::path& dir) {
    fs::copy_file(fs::path(BRIMVALE_BIN_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
}

// Runs the real pack writer in `dir` (where the named files are) and returns the pack it wrote.
inline Bytes packWithWriter(const fs::path& dir, const std::vector<std::string>& names) {
    copyProgram("packfiles", dir);
    std::string command = "./packfiles";
    for (const auto& n : names) command += " '" + n + "'";
    const RunResult run = runIn(dir, command);
    EXPECT_EQ(run.rr_status, 0) << run.rr_stdout << run.rr_stderr;
    return readFile(dir / "stuff.dat");
}

}  // namespace packtest

// Runs `statement` in a child process with standard output sent to a file, and expects the child
// to end with status 1 leaving exactly `expected` (one line) there and nothing on standard error.
#define EXPECT_FATAL_LINE(statement, expected)                                                          \
    do {                                                                                                \
        ::packtest::TempDir fatalDir_;                                                                  \
        const std::string fatalOut_ = (fatalDir_.path() / "stdout.txt").string();                       \
        EXPECT_EXIT(                                                                                    \
            {                                                                                           \
                if (std::freopen(fatalOut_.c_str(), "w", stdout) == nullptr) std::abort();              \
                statement;                                                                              \
            },                                                                                          \
            ::testing::ExitedWithCode(1), "^$");                                                        \
        EXPECT_EQ(::packtest::readText(fatalDir_.path() / "stdout.txt"), std::string(expected) + "\n"); \
    } while (false)
