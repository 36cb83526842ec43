// The packed data file "stuff.dat": its entry records and headers, the two pads, start-up
// verification, reading named entries, the writer, and the fatal exits of the data code.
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

constexpr int kHeaderBytes = 88;  // one entry header
constexpr int kNameBytes = 60;    // the fixed name field inside it
constexpr int kPadBytes = 4096;   // length of each pad, the key length of every XOR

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

// "File {f_name = \"...\", f_hash = ..., f_format = Format {...}, f_len = n, f_offset = n}",
// in parentheses when `precedence` is 11 or more.
std::string showFile(const File& entry, int precedence = 0);

// "Format {isEncrypted = True, isCompressed = False}", in parentheses at precedence 11 or more.
std::string showFormat(Format format, int precedence = 0);

// ---- fatal exits ----

// fatalError("fatal error: file not found: " + name).
[[noreturn]] void fileNotFound(std::string_view name);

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

// A decoded picture; row 0 is the top row of the picture file, di_channels bytes a pixel.
struct DecodedImage {
    int di_width;
    int di_height;
    int di_channels;
    std::vector<std::uint8_t> di_pixels;
};

// A picture that could not be decoded (the decoder's reason is not kept).
struct DecodeFailure {};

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

// Decodes a PNG or JPEG held in memory; `channels` 0 keeps the picture's own channel count,
// 1 to 4 converts to that many.
std::variant<DecodeFailure, DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, int channels);

// Ends the run through the unrecoverable failure of fromRight, naming the entry that did not
// decode as a picture.
[[noreturn]] void pictureDecodeFailure(std::string_view entryName);

// The entry decoded as a picture with its own channel count; a picture that does not decode
// ends the run through pictureDecodeFailure.
DecodedImage loadPackedImage(std::string_view name);

// loadPackedImage with the channel count given (0 keeps the picture's own).
DecodedImage loadPackedImageWith(std::string_view name, int channels);

// ---- the writer and the remaining readers (tools, not the demo) ----

// Writes "stuff.dat" beside the running executable from the named files (names as readers will
// ask for them, relative to the working directory), printing its progress. No names, or a name
// that is not an existing regular file, ends the run before anything is written. The file appears
// whole or not at all, through a temporary file made under a fresh name; a name over 60 bytes, a
// file of 2^31 bytes or more, or a failed read or write ends the run with one line and status 1.
void packFiles(const std::vector<std::string>& arguments);

// Prints "<name> -> <digest>" for each named file, the digest packFiles would store, then "ok.".
void printDigests(const std::vector<std::string>& arguments);

// The masked digest of the whole open file, read piece by piece, which is closed; empty when it
// could not be read or holds other than the number of bytes its size says.
std::optional<MD5> digestOfHandle(std::FILE* file);

// The masked digest of the file at `path`; ends the run with one line: "fatal error: file not
// found: " + path when it names nothing, "fatal error: not a regular file: " + path for a
// directory, FIFO or device, "fatal error: cannot read: " + path + " (<why>)" when opening or
// reading it fails.
MD5 digestOfFile(const std::string& path);

// "stuff.dat" opened for reading at the first payload byte of the named plain entry; the caller
// reads and closes it. Encrypted or compressed entries end the run.
std::FILE* seekEntry(std::string_view name);

// The directory of the packed file, in file order.
const std::vector<File>& listEntries();
