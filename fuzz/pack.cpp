// Arbitrary bytes as a packed file: the start-up walk must refuse or accept them without touching
// a byte outside them, and every entry of an accepted pack must read back as its stored payload.
//
// Input: one mode byte, then the pack. Mode bit 0 first rewrites each well-formed record's digest
// to match, so that random payloads get past verification and reach entry reading; bits 1 to 3
// pick the channel count asked of the picture decoder (0 to 4; larger values skip decoding).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"

namespace {

std::string fuzzDir;

// Gives every well-formed record, up to the first malformed one, the digest it should have.
void repairDigests(std::vector<std::uint8_t>& pack) {
    std::size_t pos = 0;
    while (pack.size() - pos >= kHeaderBytes) {
        std::uint8_t* header = pack.data() + pos;
        File entry = readHeader(header);
        if (header[0] > kNameBytes || header[1] || header[2] || header[3]) return;
        if (entry.f_len < 0 || static_cast<std::size_t>(entry.f_len) > pack.size() - pos - kHeaderBytes) return;
        std::vector<std::uint8_t> plain(header + kHeaderBytes, header + kHeaderBytes + entry.f_len);
        if (entry.f_format.isEncrypted) xorBuffer(plain.data(), packPad(), entry.f_len, kPadBytes);
        entry.f_hash = md5Masked(plain.data(), digestPad(), entry.f_len, kPadBytes);
        md5ToBytes(header + 64, entry.f_hash);
        pos += kHeaderBytes + static_cast<std::size_t>(entry.f_len);
    }
}

void removeFuzzDir() {
    std::error_code error;
    std::filesystem::remove_all(fuzzDir, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzDir = (std::filesystem::temp_directory_path() / ("brimvale-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(fuzzDir);
    std::atexit(removeFuzzDir);
    dataDir.set(fuzzDir + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> pack(data + 1, data + size);
    if (mode & 1) repairDigests(pack);

    auto walked = readDirectory(pack);
    if (std::holds_alternative<PackFault>(walked)) return 0;
    const std::vector<File>& directory = std::get<std::vector<File>>(walked);
    // What the walk accepted lies inside the pack, back to back, and ends exactly at its end.
    std::size_t expectedOffset = kHeaderBytes;
    for (const File& entry : directory) {
        if (static_cast<std::size_t>(entry.f_offset) != expectedOffset) std::abort();
        expectedOffset += static_cast<std::size_t>(entry.f_len) + kHeaderBytes;
    }
    if (expectedOffset - kHeaderBytes != pack.size()) std::abort();

    std::FILE* file = std::fopen(joinPath(dataDir.get(), "stuff.dat").c_str(), "wb");
    if (file == nullptr || std::fwrite(pack.data(), 1, pack.size(), file) != pack.size() || std::fclose(file) != 0)
        std::abort();
    packDirectory.clearForTest();
    packDirectory.fill(directory);

    const int channels = (mode >> 1) & 7;
    for (const File& entry : directory) {
        // Both would end the run by design: a stored backslash can never be asked for, and
        // compressed entries are refused (the first entry of a name is the one read).
        if (entry.f_name.find('\\') != std::string::npos) continue;
        const File& found = lookupEntry(entry.f_name);
        if (found.f_name != entry.f_name || found.f_offset > entry.f_offset) std::abort();
        if (found.f_format.isCompressed) continue;
        const std::vector<std::uint8_t> payload = readPacked(entry.f_name);
        std::vector<std::uint8_t> expected(pack.begin() + found.f_offset, pack.begin() + found.f_offset + found.f_len);
        if (found.f_format.isEncrypted) xorBuffer(expected.data(), packPad(), found.f_len, kPadBytes);
        if (payload != expected) std::abort();
        if (channels <= 4) {
            auto decoded = decodeImage(payload, channels);
            if (auto* image = std::get_if<DecodedImage>(&decoded)) {
                const std::size_t count = static_cast<std::size_t>(image->di_width) *
                                          static_cast<std::size_t>(image->di_height) *
                                          static_cast<std::size_t>(image->di_channels);
                if (image->di_pixels.size() != count) std::abort();
            }
        }
    }
    return 0;
}
