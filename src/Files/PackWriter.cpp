// The pack writer behind `packfiles` and the digest printer behind `printdigests`: each input is
// read whole or refused, and "stuff.dat" is replaced only by a complete new pack.
#include "Files/PackWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <variant>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "base/Error.h"
#include "base/PrintableName.h"
#include "platform/FileReplace.h"

namespace {

// True when all `count` bytes were handed to the file (an empty buffer may have no address).
bool writeExactly(std::FILE* file, const std::uint8_t* bytes, std::size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

// The pack writer's output: a temporary file of its own beside "stuff.dat" that replaces it only
// once it is complete, so a failed run never leaves half a pack behind.
struct PackOutput {
    std::string po_tempPath;
    std::FILE* po_file;
};

[[noreturn]] void abandon(PackOutput& output, std::string_view message) {
    if (output.po_file != nullptr) std::fclose(output.po_file);
    std::remove(output.po_tempPath.c_str());
    fatalError(message);
}

// Creates the temporary file under a fresh name beside `outputPath`. The file is created
// exclusively on every system, so whatever already lies at a name (a link, a directory, another
// writer's file) is never followed, truncated or removed: that name is simply not used.
PackOutput createPackOutput(const std::string& outputPath) {
    std::random_device source;
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", source(), source());
        PackOutput output{outputPath + suffix, nullptr};
        errno = 0;
        output.po_file = createNewFile(output.po_tempPath);
        if (output.po_file != nullptr) return output;
        if (errno != EEXIST)
            fatalError("fatal error: cannot write: " + printableName(output.po_tempPath) + " (" + std::strerror(errno) +
                       ")");
    }
    fatalError("fatal error: cannot write: no free temporary name beside " + printableName(outputPath));
}

// Every input is checked before anything is written: a pack without a file that the demo asks
// for would only fail when the demo starts.
void requireInputFile(const std::string& name) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (status.type() == std::filesystem::file_type::not_found) fileNotFound(name);
    if (error) fatalError("fatal error: cannot read: " + printableName(name) + " (" + error.message() + ")");
    if (status.type() != std::filesystem::file_type::regular)
        fatalError("fatal error: not a regular file: " + printableName(name));
}

// Why the content of an open file could not be digested.
struct ReadFault {
    std::string rf_why;
};

// The masked digest of the `size` bytes an open file says it holds, read piece by piece so that
// no file is too large for it; the file is closed. A file that ends early, or that holds more
// than its size (the system files whose size reads as 0), is refused: its digest would not be
// the one the pack writer stores, which packs exactly `size` bytes.
std::variant<ReadFault, MD5> digestOfOpenFile(std::FILE* file) {
    errno = 0;
    const std::optional<std::int64_t> size = sizeOfOpenFile(file);
    std::variant<ReadFault, MD5> result = ReadFault{std::strerror(errno)};
    if (size) {
        MaskedDigest digest = startMaskedDigest(digestPad(), kPadBytes);
        std::vector<std::uint8_t> piece(std::size_t{1} << 16);
        std::int64_t left = *size;
        while (left > 0) {
            const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(piece)));
            const std::size_t got = std::fread(piece.data(), 1, wanted, file);
            addToMaskedDigest(digest, piece.data(), got);
            left -= static_cast<std::int64_t>(got);
            if (got < wanted) break;
        }
        if (std::ferror(file))
            result = ReadFault{std::strerror(errno)};
        else if (left > 0)
            result = ReadFault{"the file ended early"};
        else if (std::fgetc(file) != EOF)
            result = ReadFault{"the file holds more than its size of " + std::to_string(*size) + " bytes"};
        else if (std::ferror(file))
            result = ReadFault{std::strerror(errno)};
        else
            result = finishMaskedDigest(digest);
    }
    std::fclose(file);
    return result;
}

}  // namespace

void packFiles(const std::vector<std::string>& arguments) {
    findDataDir();
    const std::string outputPath = packPath();
    say("output = " + printableName(outputPath));
    // An empty pack is refused by the demo: writing one would only move the failure there.
    if (arguments.empty()) fatalError("fatal error: no files to pack");
    for (const std::string& name : arguments) requireInputFile(name);
    PackOutput output = createPackOutput(outputPath);

    for (const std::string& name : arguments) {
        const std::string shown = printableName(name);
        if (name.size() > kNameBytes) abandon(output, "fatal error: name longer than 60 bytes: " + shown);
        say("processing " + shown);
        errno = 0;
        std::FILE* input = std::fopen(name.c_str(), "rb");
        if (input == nullptr) abandon(output, "fatal error: cannot read: " + shown + " (" + std::strerror(errno) + ")");
        const std::optional<std::int64_t> size = sizeOfOpenFile(input);
        if (!size) abandon(output, "fatal error: cannot read: " + shown);
        if (*size > kMaxLength)
            abandon(output, "fatal error: file too large to pack (" + std::to_string(*size) +
                                " bytes, at most 2147483647): " + shown);
        const auto length = static_cast<std::int32_t>(*size);
        say("size = " + std::to_string(length));
        std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
        const bool complete = readExactly(input, payload.data(), payload.size());
        std::fclose(input);
        if (!complete) abandon(output, "fatal error: cannot read: " + shown);
        say("readed");

        const MD5 digest = md5UnderMask(payload.data(), length, digestPad(), kPadBytes);
        say(shown + " -> " + showMD5(digest));
        xorBuffer(payload.data(), packPad(), length, kPadBytes);
        std::uint8_t header[kHeaderBytes];
        if (!writeHeader(header, File{name, digest, Format{true, false}, length, 0}))
            abandon(output, "fatal error: name longer than 60 bytes: " + name);
        if (!writeExactly(output.po_file, header, kHeaderBytes) ||
            !writeExactly(output.po_file, payload.data(), payload.size()))
            abandon(output, "fatal error: cannot write: " + printableName(output.po_tempPath));
    }

    const bool closed = std::fclose(output.po_file) == 0;
    output.po_file = nullptr;
    if (!closed) abandon(output, "fatal error: cannot write: " + printableName(output.po_tempPath));
    // Replaces "stuff.dat" itself, never what a link of that name points to.
    const std::error_code error = replaceFileWith(output.po_tempPath, outputPath);
    if (error)
        abandon(output, "fatal error: cannot write: " + printableName(outputPath) + " (" + error.message() + ")");
    say("ok.");
}

std::optional<MD5> digestOfHandle(std::FILE* file) {
    const auto digest = digestOfOpenFile(file);
    if (const auto* value = std::get_if<MD5>(&digest)) return *value;
    return std::nullopt;
}

MD5 digestOfFile(const std::string& path) {
    // Only a regular file is opened: a FIFO would wait for a writer, a directory has no content.
    requireInputFile(path);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) cannotRead(path, errno);
    auto digest = digestOfOpenFile(file);
    if (const auto* fault = std::get_if<ReadFault>(&digest))
        fatalError("fatal error: cannot read: " + printableName(path) + " (" + fault->rf_why + ")");
    return std::get<MD5>(digest);
}

void printDigests(const std::vector<std::string>& arguments) {
    for (const std::string& name : arguments) say(printableName(name) + " -> " + showMD5(digestOfFile(name)));
    say("ok.");
}
