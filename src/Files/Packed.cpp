// The packed data file "stuff.dat": every picture and shader source of the production travels in
// it, each entry checked against its masked MD5 at start-up. Bytes from the file are untrusted:
// lengths and offsets are checked in 64-bit arithmetic before any byte they name is touched.
#include "Files/Packed.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "Files/DataDir.h"
#include "base/ByteOrder.h"
#include "base/Error.h"
#include "base/PathRules.h"
#include "base/PrintableName.h"
#include "platform/FileReplace.h"
#include "platform/LargeBuffer.h"

Slot<std::vector<File>> packDirectory("packDirectory");
Slot<PackBytes> verifiedPackBytes("verifiedPackBytes");

namespace {

constexpr char kPackFileName[] = "stuff.dat";
constexpr std::int64_t kMaxLength = INT32_MAX;  // lengths and offsets are signed 32-bit

// Fixed seeds: a pack made with other pads fails verification, so these never change.
constexpr std::uint32_t kPackPadSeed = 0x42726d31u;
constexpr std::uint32_t kDigestPadSeed = 0x42726d32u;

using Pad = std::array<std::uint8_t, kPadBytes>;

Slot<Pad> packPadSlot("packPad");
Slot<Pad> digestPadSlot("digestPad");

// The raw output of the standard's Mersenne Twister is fixed by the standard itself (unlike its
// distributions), so the pads are the same with every library.
Pad drawPad(std::uint32_t seed) {
    std::mt19937 generator(seed);
    Pad pad;
    for (std::uint8_t& byte : pad) byte = static_cast<std::uint8_t>(generator() & 0xffu);
    return pad;
}

const std::uint8_t* padOf(Slot<Pad>& slot, std::uint32_t seed) {
    if (!slot.isFilled()) slot.fill(drawPad(seed));
    return slot.get().data();
}

void say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The size of an open file in bytes, which is left positioned at its start.
std::optional<std::int64_t> sizeOfOpenFile(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

// True when exactly `count` bytes arrived: a short read is a failure, never half a payload.
bool readExactly(std::FILE* file, std::uint8_t* into, std::size_t count) {
    return count == 0 || std::fread(into, 1, count, file) == count;
}

// True when all `count` bytes were handed to the file (an empty buffer may have no address).
bool writeExactly(std::FILE* file, const std::uint8_t* bytes, std::size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

// The same test the data directory uses: an existing file that is not a directory.
bool namesFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<PackFault> checkPackSize(std::int64_t size) {
    if (size == 0) return PackFault{"data corrupted: empty file"};
    if (size > kMaxLength) return PackFault{"data corrupted: file larger than 2147483647 bytes"};
    return std::nullopt;
}

std::string packPath() { return joinPath(dataDir.get(), kPackFileName); }

std::string fromRightLocation() {
    return std::string("Files") + pathSeparator() + "Packed:283:0-22|function fromRight";
}

// Quotes a name so that every byte stays visible: printable ASCII as is, the rest as decimal
// escapes ("\233"), with "\&" where a digit would otherwise join the escape.
std::string quotedName(std::string_view text) {
    std::string out = "\"";
    bool afterEscape = false;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        const bool digit = code >= '0' && code <= '9';
        if (afterEscape && digit) out += "\\&";
        afterEscape = false;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += ch;
        } else if (code >= 0x20 && code < 0x7f) {
            out += ch;
        } else {
            out += '\\' + std::to_string(code);
            afterEscape = true;
        }
    }
    return out + "\"";
}

// "fatal error: cannot read: <path> (<why>)"; an error number of 0 means the file ended before
// the size it had when it was opened.
[[noreturn]] void cannotRead(std::string_view path, int errorNumber) {
    fatalError("fatal error: cannot read: " + printableName(path) + " (" +
               (errorNumber != 0 ? std::strerror(errorNumber) : "the file ended early") + ")");
}

std::string parenthesised(std::string text, int precedence) { return precedence >= 11 ? "(" + text + ")" : text; }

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

// ---- the format ----

Format readFormat(const std::uint8_t* word) {
    const std::uint32_t flags = loadLittle32(word);
    return Format{(flags & 1u) != 0, (flags & 2u) != 0};
}

void writeFormat(std::uint8_t* word, Format format) {
    storeLittle32(word, (format.isEncrypted ? 1u : 0u) | (format.isCompressed ? 2u : 0u));
}

std::string readPackName(const std::uint8_t* area) {
    std::uint32_t length = loadLittle32(area);
    if (length > kNameBytes) length = kNameBytes;  // never past the name field
    return std::string(reinterpret_cast<const char*>(area + 4), length);
}

bool writePackName(std::uint8_t* area, std::string_view name) {
    // A count past the field would make a pack that every reader refuses: write nothing.
    if (name.size() > kNameBytes) return false;
    storeLittle32(area, static_cast<std::uint32_t>(name.size()));
    std::memcpy(area + 4, name.data(), name.size());
    std::memset(area + 4 + name.size(), 0, kNameBytes - name.size());
    return true;
}

File readHeader(const std::uint8_t* header) {
    return File{readPackName(header), md5FromBytes(header + 64), readFormat(header + 80),
                static_cast<std::int32_t>(loadLittle32(header + 84)), 0};
}

bool writeHeader(std::uint8_t* header, const File& entry) {
    if (!writePackName(header, entry.f_name)) return false;
    md5ToBytes(header + 64, entry.f_hash);
    writeFormat(header + 80, entry.f_format);
    storeLittle32(header + 84, static_cast<std::uint32_t>(entry.f_len));
    return true;
}

const std::uint8_t* packPad() { return padOf(packPadSlot, kPackPadSeed); }

const std::uint8_t* digestPad() { return padOf(digestPadSlot, kDigestPadSeed); }

std::string showFormat(Format format, int precedence) {
    const auto word = [](bool b) { return b ? "True" : "False"; };
    return parenthesised(std::string("Format {isEncrypted = ") + word(format.isEncrypted) +
                             ", isCompressed = " + word(format.isCompressed) + "}",
                         precedence);
}

std::string showFile(const File& entry, int precedence) {
    return parenthesised("File {f_name = " + quotedName(entry.f_name) + ", f_hash = " + showMD5(entry.f_hash) +
                             ", f_format = " + showFormat(entry.f_format) + ", f_len = " + std::to_string(entry.f_len) +
                             ", f_offset = " + std::to_string(entry.f_offset) + "}",
                         precedence);
}

// ---- fatal exits ----

void fileNotFound(std::string_view name) { fatalError("fatal error: file not found: " + printableName(name)); }

void fromRightFailure() { unrecoverableFailure(fromRightLocation()); }

// ---- start-up verification ----

std::variant<PackFault, std::vector<File>> readDirectory(std::span<const std::uint8_t> pack) {
    const auto size = static_cast<std::int64_t>(pack.size());
    if (auto fault = checkPackSize(size)) return *fault;

    // An encrypted payload is masked for its digest on top of its encryption; one combined key
    // does both in a single pass.
    Pad encryptedMask;
    for (int i = 0; i < kPadBytes; ++i) encryptedMask[i] = static_cast<std::uint8_t>(packPad()[i] ^ digestPad()[i]);

    std::vector<File> directory;
    for (std::int64_t pos = 0; pos < size;) {
        if (size - pos < kHeaderBytes)
            return PackFault{"data corrupted: entry header cut short at byte " + std::to_string(pos)};
        const std::uint8_t* header = pack.data() + pos;
        const std::uint32_t nameLength = loadLittle32(header);
        if (nameLength > kNameBytes)
            return PackFault{"data corrupted: entry at byte " + std::to_string(pos) + " has a name length of " +
                             std::to_string(nameLength) + " (at most 60)"};
        File entry = readHeader(header);
        const std::int64_t length = entry.f_len;
        if (length < 0 || length > size - pos - kHeaderBytes)
            return PackFault{"data corrupted: " + printableName(entry.f_name)};

        const std::uint8_t* mask = entry.f_format.isEncrypted ? encryptedMask.data() : digestPad();
        if (md5UnderMask(header + kHeaderBytes, length, mask, kPadBytes) != entry.f_hash)
            return PackFault{"data corrupted: " + printableName(entry.f_name)};

        entry.f_offset = static_cast<std::int32_t>(pos + kHeaderBytes);
        directory.push_back(std::move(entry));
        pos += kHeaderBytes + length;
    }
    return directory;
}

VerifiedPack readVerifiedPack(const std::string& path) {
    // Only a regular file is opened: a directory opens on some systems and then reports a
    // nonsense size, and opening a FIFO would wait for a writer.
    if (!namesFile(path)) fileNotFound(path);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) cannotRead(path, errno);
    const std::optional<std::int64_t> size = sizeOfOpenFile(file);
    if (!size) cannotRead(path, errno);
    if (auto fault = checkPackSize(*size)) fatalError(fault->pf_message);
    // Left uninitialised: the read overwrites every byte, and a short read is refused.
    LargeBuffer bytes = allocateLargeBuffer(static_cast<std::size_t>(*size));
    if (!bytes) fatalError("fatal error: not enough memory to read " + printableName(path));
    if (!readExactly(file, bytes.get(), static_cast<std::size_t>(*size)))
        cannotRead(path, std::ferror(file) ? errno : 0);
    if (std::fclose(file) != 0) cannotRead(path, errno);

    auto walked = readDirectory({bytes.get(), static_cast<std::size_t>(*size)});
    if (const auto* fault = std::get_if<PackFault>(&walked)) fatalError(fault->pf_message);
    return VerifiedPack{
        std::move(std::get<std::vector<File>>(walked)),
        PackBytes{std::shared_ptr<const std::uint8_t[]>(std::move(bytes)), static_cast<std::size_t>(*size)}};
}

std::vector<File> loadPack(const std::string& path) { return readVerifiedPack(path).vp_directory; }

void initPack() {
    findDataDir();
    VerifiedPack pack = readVerifiedPack(packPath());
    packDirectory.fill(std::move(pack.vp_directory));
    verifiedPackBytes.fill(std::move(pack.vp_bytes));
    say("oke");
    std::fflush(stdout);
}

// ---- reading entries ----

std::string normalisedEntryName(std::string_view name) {
    std::string normalised(name);
    for (char& ch : normalised)
        if (ch == '\\') ch = '/';
    return normalised;
}

const File* findEntry(std::string_view name) {
    const std::string normalised = normalisedEntryName(name);
    for (const File& entry : packDirectory.get())
        if (entry.f_name == normalised) return &entry;
    return nullptr;
}

const File& lookupEntry(std::string_view name) {
    if (const File* entry = findEntry(name)) return *entry;
    fileNotFound(normalisedEntryName(name));
}

std::vector<std::uint8_t> readPacked(std::string_view name) {
    const File& entry = lookupEntry(name);
    if (verifiedPackBytes.isFilled() && verifiedPackBytes.get().pb_data) {
        std::vector<std::uint8_t> payload = payloadFromPack(verifiedPackBytes.get().bytes(), entry);
        if (entry.f_format.isCompressed) fatalError("compression not supported yet");
        return payload;
    }
    std::FILE* file = std::fopen(packPath().c_str(), "rb");
    if (file == nullptr) fileNotFound(name);
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(entry.f_len));
    if (std::fseek(file, entry.f_offset, SEEK_SET) != 0 || !readExactly(file, payload.data(), payload.size()))
        fileNotFound(name);
    if (entry.f_format.isEncrypted) xorBuffer(payload.data(), packPad(), entry.f_len, kPadBytes);
    if (entry.f_format.isCompressed) fatalError("compression not supported yet");
    if (std::fclose(file) != 0) fileNotFound(name);
    return payload;
}

bool packHolds(std::span<const std::uint8_t> pack, const File& entry) {
    return entry.f_offset >= 0 && entry.f_len >= 0 && static_cast<std::size_t>(entry.f_offset) <= pack.size() &&
           static_cast<std::size_t>(entry.f_len) <= pack.size() - static_cast<std::size_t>(entry.f_offset);
}

std::vector<std::uint8_t> payloadFromPack(std::span<const std::uint8_t> pack, const File& entry) {
    if (!packHolds(pack, entry))
        endRun(FailureKind::fault, "entry " + printableName(entry.f_name) + " read from bytes that do not hold it");
    const auto* first = pack.data() + entry.f_offset;
    std::vector<std::uint8_t> payload(first, first + entry.f_len);
    if (entry.f_format.isEncrypted) xorBuffer(payload.data(), packPad(), entry.f_len, kPadBytes);
    return payload;
}

std::string readPackedString(std::string_view name) {
    const std::vector<std::uint8_t> payload = readPacked(name);
    return std::string(payload.begin(), payload.end());
}

std::shared_ptr<const std::vector<std::uint8_t>> readPackedBytes(std::string_view name) {
    return std::make_shared<const std::vector<std::uint8_t>>(readPacked(name));
}

std::variant<DecodeFailure, DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, int channels) {
    if (channels < 0 || channels > 4 || bytes.empty() || bytes.size() > INT_MAX) return DecodeFailure{};
    int width = 0, height = 0, stored = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &stored, channels);
    if (pixels == nullptr) return DecodeFailure{};
    const int kept = channels == 0 ? stored : channels;
    const std::size_t count =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(kept);
    DecodedImage image{width, height, kept, std::vector<std::uint8_t>(pixels, pixels + count)};
    stbi_image_free(pixels);
    return image;
}

DecodedImage loadPackedImage(std::string_view name) { return loadPackedImageWith(name, 0); }

void pictureDecodeFailure(std::string_view entryName) {
    unrecoverableFailure(fromRightLocation() + ": cannot decode the picture " +
                         printableName(normalisedEntryName(entryName)));
}

DecodedImage loadPackedImageWith(std::string_view name, int channels) {
    std::variant<DecodeFailure, DecodedImage> decoded = decodeImage(readPacked(name), channels);
    if (std::holds_alternative<DecodeFailure>(decoded)) pictureDecodeFailure(name);
    return std::move(std::get<DecodedImage>(decoded));
}

// ---- the writer and the remaining readers ----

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

std::FILE* seekEntry(std::string_view name) {
    const File& entry = lookupEntry(name);
    std::FILE* file = std::fopen(packPath().c_str(), "rb");
    if (file == nullptr || std::fseek(file, entry.f_offset, SEEK_SET) != 0) fileNotFound(kPackFileName);
    if (entry.f_format.isEncrypted) fatalError("seeking at encrypted data");
    if (entry.f_format.isCompressed) fatalError("seeking at compressed data");
    return file;
}

const std::vector<File>& listEntries() { return packDirectory.get(); }
