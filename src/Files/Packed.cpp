// The reader of the packed data file "stuff.dat": every picture and shader source of the
// production travels in it, each entry checked against its masked MD5 at start-up. Bytes from the
// file are untrusted: lengths and offsets are checked in 64-bit arithmetic before any byte they
// name is touched.
#include "Files/Packed.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "Files/DataDir.h"
#include "base/ByteOrder.h"
#include "base/Error.h"
#include "base/PathRules.h"
#include "base/PrintableName.h"
#include "platform/LargeBuffer.h"

// The entry list of the verified pack, filled by initPack and searched by findEntry and
// listEntries.
Slot<std::vector<File>> packDirectory("packDirectory");
// The pack's bytes kept from start-up verification. When these hold data, readPacked copies
// payloads from here instead of reopening the file.
Slot<PackBytes> verifiedPackBytes("verifiedPackBytes");

namespace {

// Joined to the data directory by packPath; it is also the name seekEntry reports when the pack
// cannot be opened.
constexpr char kPackFileName[] = "stuff.dat";

// Fixed seeds: a pack made with other pads fails verification, so these never change.
constexpr std::uint32_t kPackPadSeed = 0x42726d31u;
// The two seeds give the two pads: one encrypts payloads, and the other masks the bytes that are
// digested.
constexpr std::uint32_t kDigestPadSeed = 0x42726d32u;

using Pad = std::array<std::uint8_t, kPadBytes>;

// padOf draws each pad on its first use and keeps it for the rest of the run.
Slot<Pad> packPadSlot("packPad");
Slot<Pad> digestPadSlot("digestPad");

// The raw output of the standard's Mersenne Twister is fixed by the standard itself (unlike its
// distributions), so the pads are the same with every library.
Pad drawPad(std::uint32_t seed) {
    // With a fixed seed, the generator yields the same sequence on every run; each byte keeps the
    // low 8 bits of one output.
    std::mt19937 generator(seed);
    Pad pad;
    for (std::uint8_t& byte : pad) byte = static_cast<std::uint8_t>(generator() & 0xffu);
    return pad;
}

const std::uint8_t* padOf(Slot<Pad>& slot, std::uint32_t seed) {
    if (!slot.isFilled()) slot.fill(drawPad(seed));
    return slot.get().data();
}

// The same test the data directory uses: an existing file that is not a directory.
bool namesFile(const std::string& path) {
    // The error_code overload reports failure instead of throwing; a path that is missing or
    // cannot be examined counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<PackFault> checkPackSize(std::int64_t size) {
    // Sizes are checked before any allocation or read. A size of zero holds no entry, and anything
    // over kMaxLength would not fit the 32-bit offsets kept in each File.
    if (size == 0) return PackFault{"data corrupted: empty file"};
    if (size > kMaxLength) return PackFault{"data corrupted: file larger than 2147483647 bytes"};
    return std::nullopt;
}

}  // namespace

// ---- the format ----

Format readFormat(const std::uint8_t* word) {
    // Bit 0 marks encryption and bit 1 compression, and other bits are ignored: flags 3 read as
    // both, and 0 as neither.
    const std::uint32_t flags = loadLittle32(word);
    return Format{(flags & 1u) != 0, (flags & 2u) != 0};
}

void writeFormat(std::uint8_t* word, Format format) {
    storeLittle32(word, (format.isEncrypted ? 1u : 0u) | (format.isCompressed ? 2u : 0u));
}

// The name area is a 4-byte little-endian byte count followed by the kNameBytes name field.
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
    // The rest of the field is zeroed, so no earlier bytes survive in the header.
    std::memset(area + 4 + name.size(), 0, kNameBytes - name.size());
    return true;
}

File readHeader(const std::uint8_t* header) {
    // Header layout: the name area from byte 0, the 16 digest bytes at 64, the flags word at 80
    // and the payload length at 84. A stored length of 2^31 or more reads as negative. The offset
    // is left at 0 for readDirectory to set.
    return File{readPackName(header), md5FromBytes(header + 64), readFormat(header + 80),
                static_cast<std::int32_t>(loadLittle32(header + 84)), 0};
}

bool writeHeader(std::uint8_t* header, const File& entry) {
    // A name that does not fit returns false before anything is written, so the header is left
    // untouched.
    if (!writePackName(header, entry.f_name)) return false;
    md5ToBytes(header + 64, entry.f_hash);
    writeFormat(header + 80, entry.f_format);
    storeLittle32(header + 84, static_cast<std::uint32_t>(entry.f_len));
    return true;
}

// packPad encrypts payloads; digestPad masks bytes for their stored digest.
const std::uint8_t* packPad() { return padOf(packPadSlot, kPackPadSeed); }

const std::uint8_t* digestPad() { return padOf(digestPadSlot, kDigestPadSeed); }

// ---- fatal exits ----

std::string fromRightLocation() {
    // The location text given to unrecoverableFailure, built with the platform's path separator.
    return std::string("Files") + pathSeparator() + "Packed:283:0-22|function fromRight";
}

void fileNotFound(std::string_view name) { fatalError("fatal error: file not found: " + printableName(name)); }

void fromRightFailure() { unrecoverableFailure(fromRightLocation()); }

// ---- start-up verification ----

std::variant<PackFault, std::vector<File>> readDirectory(std::span<const std::uint8_t> pack) {
    const auto size = static_cast<std::int64_t>(pack.size());
    if (auto fault = checkPackSize(size)) return *fault;

    // An encrypted payload is masked for its digest on top of its encryption; one combined key
    // does both in a single pass.
    Pad encryptedMask;
    // An encrypted payload holds p ^ packPad, while its digest covers p ^ digestPad. XOR with
    // packPad ^ digestPad turns the first into the second, because the packPad bytes cancel.
    for (int i = 0; i < kPadBytes; ++i) encryptedMask[i] = static_cast<std::uint8_t>(packPad()[i] ^ digestPad()[i]);

    std::vector<File> directory;
    // Each pass consumes one header and its payload, so the walk either ends exactly at the file's
    // end or returns a fault. An entry of length 0 still advances pos by the header size.
    for (std::int64_t pos = 0; pos < size;) {
        if (size - pos < kHeaderBytes)
            return PackFault{"data corrupted: entry header cut short at byte " + std::to_string(pos)};
        const std::uint8_t* header = pack.data() + pos;
        const std::uint32_t nameLength = loadLittle32(header);
        // This check comes before readHeader because readPackName would clamp an oversized count
        // instead of refusing it.
        if (nameLength > kNameBytes)
            return PackFault{"data corrupted: entry at byte " + std::to_string(pos) + " has a name length of " +
                             std::to_string(nameLength) + " (at most 60)"};
        File entry = readHeader(header);
        const std::int64_t length = entry.f_len;
        // The header check above leaves a whole header after pos, so size - pos - kHeaderBytes is
        // never negative; a negative stored length is refused as well.
        if (length < 0 || length > size - pos - kHeaderBytes)
            return PackFault{"data corrupted: " + printableName(entry.f_name)};

        const std::uint8_t* mask = entry.f_format.isEncrypted ? encryptedMask.data() : digestPad();
        // Every payload byte is digested before the entry is accepted, so one changed byte
        // anywhere refuses the whole pack.
        if (md5UnderMask(header + kHeaderBytes, length, mask, kPadBytes) != entry.f_hash)
            return PackFault{"data corrupted: " + printableName(entry.f_name)};

        // pos + kHeaderBytes stays below size, which checkPackSize holds to kMaxLength, so the
        // offset fits in 32 bits.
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
    // errno was cleared before fopen, so a failure reports the reason that fopen left.
    if (file == nullptr) cannotRead(path, errno);
    const std::optional<std::int64_t> size = sizeOfOpenFile(file);
    if (!size) cannotRead(path, errno);
    if (auto fault = checkPackSize(*size)) fatalError(fault->pf_message);
    // Left uninitialised: the read overwrites every byte, and a short read is refused.
    LargeBuffer bytes = allocateLargeBuffer(static_cast<std::size_t>(*size));
    if (!bytes) fatalError("fatal error: not enough memory to read " + printableName(path));
    // A short read with no stream error passes 0, which cannotRead reports as the file ending
    // early.
    if (!readExactly(file, bytes.get(), static_cast<std::size_t>(*size)))
        cannotRead(path, std::ferror(file) ? errno : 0);
    if (std::fclose(file) != 0) cannotRead(path, errno);

    auto walked = readDirectory({bytes.get(), static_cast<std::size_t>(*size)});
    if (const auto* fault = std::get_if<PackFault>(&walked)) fatalError(fault->pf_message);
    // The buffer moves into shared ownership so that verifiedPackBytes can keep it after this
    // function returns.
    return VerifiedPack{
        std::move(std::get<std::vector<File>>(walked)),
        PackBytes{std::shared_ptr<const std::uint8_t[]>(std::move(bytes)), static_cast<std::size_t>(*size)}};
}

// Only the entry list is kept; the pack's bytes are released on return.
std::vector<File> loadPack(const std::string& path) { return readVerifiedPack(path).vp_directory; }

void initPack() {
    // The data directory must be found before packPath can join the pack's name to it.
    findDataDir();
    VerifiedPack pack = readVerifiedPack(packPath());
    packDirectory.fill(std::move(pack.vp_directory));
    verifiedPackBytes.fill(std::move(pack.vp_bytes));
    say("oke");
    // The line is flushed at once, so it appears before any later output.
    std::fflush(stdout);
}

// ---- reading entries ----

std::string normalisedEntryName(std::string_view name) {
    // Backslashes become forward slashes, so img\a.png is looked up as img/a.png.
    std::string normalised(name);
    for (char& ch : normalised)
        if (ch == '\\') ch = '/';
    return normalised;
}

const File* findEntry(std::string_view name) {
    const std::string normalised = normalisedEntryName(name);
    // A linear scan, so with duplicate names the earliest entry in the pack wins.
    for (const File& entry : packDirectory.get())
        if (entry.f_name == normalised) return &entry;
    return nullptr;
}

const File& lookupEntry(std::string_view name) {
    if (const File* entry = findEntry(name)) return *entry;
    // The error gives the normalised name, as it was searched for.
    fileNotFound(normalisedEntryName(name));
}

std::vector<std::uint8_t> readPacked(std::string_view name) {
    const File& entry = lookupEntry(name);
    // Prefers the verified bytes in memory; without them, the pack is reopened and the entry is
    // read at its recorded offset.
    if (verifiedPackBytes.isFilled() && verifiedPackBytes.get().pb_data) {
        std::vector<std::uint8_t> payload = payloadFromPack(verifiedPackBytes.get().bytes(), entry);
        // Compressed entries are refused after decryption, so only plain payloads are returned.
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
    // The offset is checked before size - offset is computed, so the subtraction cannot wrap. For
    // example, 100 bytes with offset 90 and length 20 fail, because 20 exceeds 10.
    return entry.f_offset >= 0 && entry.f_len >= 0 && static_cast<std::size_t>(entry.f_offset) <= pack.size() &&
           static_cast<std::size_t>(entry.f_len) <= pack.size() - static_cast<std::size_t>(entry.f_offset);
}

std::vector<std::uint8_t> payloadFromPack(std::span<const std::uint8_t> pack, const File& entry) {
    if (!packHolds(pack, entry))
        endRun(FailureKind::fault, "entry " + printableName(entry.f_name) + " read from bytes that do not hold it");
    const auto* first = pack.data() + entry.f_offset;
    // The payload is copied before decryption, so the shared pack bytes stay encrypted.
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

// ---- the remaining readers ----

std::FILE* seekEntry(std::string_view name) {
    const File& entry = lookupEntry(name);
    std::FILE* file = std::fopen(packPath().c_str(), "rb");
    // Returns a handle positioned at the payload's first byte, which the caller must close. Only
    // plain entries can be read this way; the format checks below end the run for any other entry.
    if (file == nullptr || std::fseek(file, entry.f_offset, SEEK_SET) != 0) fileNotFound(kPackFileName);
    if (entry.f_format.isEncrypted) fatalError("seeking at encrypted data");
    if (entry.f_format.isCompressed) fatalError("seeking at compressed data");
    return file;
}

const std::vector<File>& listEntries() { return packDirectory.get(); }

// ---- file access the pack writer shares ----

void say(std::string_view line) {
    // Writes the line's bytes as they are, including any zero bytes, and does not flush.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::optional<std::int64_t> sizeOfOpenFile(std::FILE* file) {
    // Seeks to the end to learn the size, then back to the start so reading begins at byte 0; a
    // failed seek or a negative ftell gives no size.
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

bool readExactly(std::FILE* file, std::uint8_t* into, std::size_t count) {
    // A count of zero succeeds without calling fread, so the data pointer of an empty vector is
    // never used.
    return count == 0 || std::fread(into, 1, count, file) == count;
}

std::string packPath() { return joinPath(dataDir.get(), kPackFileName); }

void cannotRead(std::string_view path, int errorNumber) {
    // An error number of 0 stands for a short read and is reported as "the file ended early".
    fatalError("fatal error: cannot read: " + printableName(path) + " (" +
               (errorNumber != 0 ? std::strerror(errorNumber) : "the file ended early") + ")");
}
