// The packed data file "stuff.dat" as the production reads it: its entry records and headers, the
// two pads, start-up verification, reading named entries, and the fatal exits of the data code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Files/MD5.h"
#include "base/Error.h"
#include "base/Slot.h"

// ---- the format ----

constexpr int kHeaderBytes = 88;                // one entry header
constexpr int kNameBytes = 60;                  // the fixed name field inside it
constexpr int kPadBytes = 4096;                 // length of each pad, the key length of every XOR
constexpr std::int64_t kMaxLength = INT32_MAX;  // lengths and offsets are signed 32-bit

// The flags word of an entry: bit 0 encrypted, bit 1 compressed.
struct Format {
    bool isEncrypted;
    bool isCompressed;
};

// One entry of the packed file; f_offset is where its payload starts in the file (bytes).
struct File {
    std::string f_name;
    MD5 f_hash;
    Format f_format;
    std::int32_t f_len;
    std::int32_t f_offset;
};

// Reads the 88-byte header at `header`; f_offset is 0. At most the 60 bytes of the name field
// are read, whatever the stored name length says.
File readHeader(const std::uint8_t* header);

// Writes the 88-byte header of `entry` (f_offset is not stored), the name padded with zeros to
// 60 bytes; a name over 60 bytes is refused: false, and nothing is written.
bool writeHeader(std::uint8_t* header, const File& entry);

// Reads the 4-byte flags word; bits other than 0 and 1 are ignored.
Format readFormat(const std::uint8_t* word);

// Writes the flags word as 0 to 3.
void writeFormat(std::uint8_t* word, Format format);

// Reads the 64-byte name area (count, then the 60-byte field), one character per byte.
std::string readPackName(const std::uint8_t* area);

// Writes the 64-byte name area: the count, the name's bytes, zeros after them; a name over 60
// bytes is refused: false, and nothing is written.
bool writePackName(std::uint8_t* area, std::string_view name);

// The 4096-byte key of encrypted payloads; the same bytes in every run.
const std::uint8_t* packPad();

// The 4096-byte mask put over a plain payload before its digest is taken; the same in every run.
const std::uint8_t* digestPad();

// ---- fatal exits ----

// fatalError("fatal error: file not found: " + name).
[[noreturn]] void fileNotFound(std::string_view name);

// "Files/Packed:283:0-22|function fromRight", with the system's path separator: the place the
// unrecoverable failures of the data code name.
std::string fromRightLocation();

// Ends the run through the unrecoverable failure "Files/Packed:283:0-22|function fromRight".
[[noreturn]] void fromRightFailure();

// The success value of a result whose first alternative is the error; an error ends the run
// through fromRightFailure, without printing the error.
template <typename E, typename T>
T fromRight(std::variant<E, T> result) {
    if (auto* value = std::get_if<1>(&result)) return std::move(*value);
    fromRightFailure();
}

// ---- start-up verification ----

// The directory of the packed file, in file order; filled once by initPack.
extern Slot<std::vector<File>> packDirectory;

// Why a pack was refused: the whole line it ends the run with ("data corrupted: ...").
struct PackFault {
    std::string pf_message;
};

// Walks the records of a whole pack held in memory and checks each one's digest. Every header
// and payload is checked to lie inside `pack` before any of its bytes is read; the bytes are
// never written. The result is the directory, or the fault of the first bad record.
std::variant<PackFault, std::vector<File>> readDirectory(std::span<const std::uint8_t> pack);

// The bytes of a whole pack as they were read and verified, never written afterwards; copies
// share them.
struct PackBytes {
    std::shared_ptr<const std::uint8_t[]> pb_data;
    std::size_t pb_size = 0;
    std::span<const std::uint8_t> bytes() const { return {pb_data.get(), pb_size}; }
};

// A pack read whole and verified: its directory, and the very bytes the directory describes.
struct VerifiedPack {
    std::vector<File> vp_directory;
    PackBytes vp_bytes;
};

// Reads the pack at `packPath` whole and verifies it; ends the run with
// "fatal error: file not found: <packPath>" when it cannot be read completely, or with the
// walk's fault. Prints nothing on success.
VerifiedPack readVerifiedPack(const std::string& packPath);

// readVerifiedPack's directory alone; the bytes are released.
std::vector<File> loadPack(const std::string& packPath);

// The bytes of the pack that initPack verified, held through the start-up (an empty PackBytes
// once let go). The picture decoders and readPacked take their entries from here, so a
// "stuff.dat" removed or replaced after start-up checked it cannot reach the start-up.
extern Slot<PackBytes> verifiedPackBytes;

// Finds the data directory, verifies its "stuff.dat", fills packDirectory and verifiedPackBytes
// and prints "oke".
void initPack();

// ---- reading entries ----

// The name as entries are stored: every backslash a slash.
std::string normalisedEntryName(std::string_view name);

// The first entry named `name` once every backslash is a slash; null when there is none.
const File* findEntry(std::string_view name);

// findEntry, where a miss ends the run with "fatal error: file not found: " and the normalised
// name.
const File& lookupEntry(std::string_view name);

// The entry's payload, decrypted, exactly f_len bytes: from verifiedPackBytes while start-up
// holds them (so a "stuff.dat" removed or replaced after its check never reaches the start-up),
// else read from the file again. A miss ends the run as lookupEntry does; a pack that cannot be
// opened or read completely ends it with "fatal error: file not found: " + name as given; a
// compressed entry with "compression not supported yet".
std::vector<std::uint8_t> readPacked(std::string_view name);

// True when the entry's payload lies inside `pack`.
bool packHolds(std::span<const std::uint8_t> pack, const File& entry);

// The entry's payload, decrypted, taken from the bytes of the pack `entry` was read from; no file
// is opened, so any thread may call it. A compressed entry's payload comes back as stored; an
// entry that does not lie inside `pack` is a programming fault.
std::vector<std::uint8_t> payloadFromPack(std::span<const std::uint8_t> pack, const File& entry);

// readPacked as text, one character per byte.
std::string readPackedString(std::string_view name);

// readPacked as an immutable byte string.
std::shared_ptr<const std::vector<std::uint8_t>> readPackedBytes(std::string_view name);

// ---- the remaining readers (tools, not the demo) ----

// "stuff.dat" opened for reading at the first payload byte of the named plain entry; the caller
// reads and closes it. Encrypted or compressed entries end the run.
std::FILE* seekEntry(std::string_view name);

// The directory of the packed file, in file order.
const std::vector<File>& listEntries();

// ---- file access the pack writer shares ----

// Prints one status line on standard output.
void say(std::string_view line);

// The path of "stuff.dat" in the data directory.
std::string packPath();

// The size of an open file in bytes, which is left positioned at its start.
std::optional<std::int64_t> sizeOfOpenFile(std::FILE* file);

// True when exactly `count` bytes arrived: a short read is a failure, never half a payload.
bool readExactly(std::FILE* file, std::uint8_t* into, std::size_t count);

// Ends the run with "fatal error: cannot read: <path> (<why>)"; an error number of 0 means the
// file ended before the size it had when it was opened.
[[noreturn]] void cannotRead(std::string_view path, int errorNumber);
