// Start-up verification speed: a 64 MiB pack of encrypted entries, made by the real writer, is
// loaded and verified as the demo's start-up does, and `md5sum` is timed over the same file in
// the same run. Prints both throughputs and their ratio (verification / md5sum).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "Files/Packed.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 64;
constexpr std::size_t kPackBytes = std::size_t{64} << 20;
constexpr std::size_t kEntryBytes = kPackBytes / kEntries - kHeaderBytes;  // headers included
constexpr int kRounds = 9;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("brimvale-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "Data");
    fs::copy_file(fs::path(BRIMVALE_BIN_DIR) / "packfiles", dir / "packfiles");

    std::mt19937 random(2024);
    std::vector<char> content(kEntryBytes);
    std::string names;
    for (int i = 0; i < kEntries; ++i) {
        for (char& c : content) c = static_cast<char>(random());
        const std::string name = "Data/entry" + std::to_string(i) + ".bin";
        std::ofstream(dir / name, std::ios::binary).write(content.data(), content.size());
        names += " " + name;
    }
    run("cd '" + dir.string() + "' && ./packfiles" + names + " >/dev/null");
    const std::string pack = (dir / "stuff.dat").string();
    if (fs::file_size(pack) != kPackBytes) {
        std::fprintf(stderr, "unexpected pack size %ju\n", static_cast<std::uintmax_t>(fs::file_size(pack)));
        return 1;
    }

    // Both sides read the file from the page cache: warm it first.
    run("md5sum '" + pack + "' >/dev/null");
    std::vector<double> verify, md5sum;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        const std::vector<File> directory = loadPack(pack);
        verify.push_back(seconds(Clock::now() - start));
        if (directory.size() != static_cast<std::size_t>(kEntries)) return 1;

        start = Clock::now();
        run("md5sum '" + pack + "' >/dev/null");
        md5sum.push_back(seconds(Clock::now() - start));
    }
    fs::remove_all(dir);

    const double mib = static_cast<double>(kPackBytes) / (1 << 20);
    const double verifyRate = mib / median(verify);
    const double md5sumRate = mib / median(md5sum);
    std::printf("pack of %d encrypted entries, %.0f MiB, median of %d rounds\n", kEntries, mib, kRounds);
    std::printf("load and verify: %8.1f MiB/s\n", verifyRate);
    std::printf("md5sum:          %8.1f MiB/s\n", md5sumRate);
    std::printf("ratio:           %8.2f\n", verifyRate / md5sumRate);
    return 0;
}
