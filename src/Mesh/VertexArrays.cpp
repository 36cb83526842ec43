// The ".vta" mesh format: reading (untrusted bytes, checked as they arrive), writing and loading.
#include "Mesh/VertexArrays.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/ByteOrder.h"

// Float arrays are stored and read as raw host floats; the format is little-endian.
static_assert(std::endian::native == std::endian::little, "the .vta format is read as stored");

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Largest number of floats read in one step: a count that promises more than the file holds
// costs at most this much memory before the short read is noticed.
constexpr std::size_t chunkFloats = std::size_t{1} << 16;

// A texture-coordinate flag other than 0 or 1: the failure of the reader's case on the flag.
constexpr char unknownFlagFailure[] = "Mesh:(294,18)-(299,22)|case";

[[noreturn]] void fail(std::string_view source, const std::string& what) {
    throw MeshFileError(std::string(source) + ": " + what, FailureKind::data);
}

std::string recordLabel(std::int64_t index, std::int32_t count) {
    return "record " + std::to_string(index) + " of " + std::to_string(count);
}

// Reads `count` floats, growing the buffer only as data arrives; empty when the file ends first.
std::optional<std::vector<float>> readFloats(std::FILE* handle, std::int64_t count) {
    std::vector<float> data;
    std::size_t remaining = static_cast<std::size_t>(count);
    while (remaining > 0) {
        const std::size_t step = std::min(remaining, chunkFloats);
        const std::size_t start = data.size();
        data.resize(start + step);
        if (std::fread(data.data() + start, sizeof(float), step, handle) != step) return std::nullopt;
        remaining -= step;
    }
    return data;
}

// The array as the record holds it: shared ownership of the vector, pointing at its floats. An
// empty array still gets storage, so that "present" stays distinguishable from "absent".
std::shared_ptr<float[]> shareArray(std::vector<float> data) {
    auto owner = std::make_shared<std::vector<float>>(std::move(data));
    owner->reserve(1);
    return std::shared_ptr<float[]>(owner, owner->data());
}

std::vector<float> readBlock(std::FILE* handle, std::int64_t floats, std::string_view source, const std::string& label,
                             const char* what) {
    std::optional<std::vector<float>> block = readFloats(handle, floats);
    if (!block) {
        fail(source, label + ": file ends inside its " + what + " (" +
                         std::to_string(floats * static_cast<std::int64_t>(sizeof(float))) + " bytes expected)");
    }
    return std::move(*block);
}

void writeBlock(std::FILE* handle, const float* data, std::int64_t floats, std::string_view target) {
    const auto count = static_cast<std::size_t>(floats);
    if (count > 0 && std::fwrite(data, sizeof(float), count, handle) != count) {
        fail(target, "write failed");
    }
}

}  // namespace

std::optional<std::int32_t> hGetInt32(std::FILE* handle) {
    std::uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, handle) != 4) return std::nullopt;
    return static_cast<std::int32_t>(loadLittle32(bytes));
}

bool hPutInt32(std::FILE* handle, std::int32_t value) {
    std::uint8_t bytes[4];
    storeLittle32(bytes, static_cast<std::uint32_t>(value));
    return std::fwrite(bytes, 1, 4, handle) == 4;
}

std::vector<VertexArrays> readVertexArrays(std::FILE* handle, std::string_view source) {
    const std::optional<std::int32_t> recordCount = hGetInt32(handle);
    if (!recordCount) fail(source, "file ends before the record count");
    // A count of zero or less is a list of no records, not a fault of the file.
    std::vector<VertexArrays> records;
    for (std::int64_t index = 1; index <= *recordCount; ++index) {
        const std::string label = recordLabel(index, *recordCount);
        const std::optional<std::int32_t> flag = hGetInt32(handle);
        if (!flag) fail(source, label + ": file ends inside its texture-coordinate flag");
        const std::optional<std::int32_t> vertexCount = hGetInt32(handle);
        if (!vertexCount) fail(source, label + ": file ends inside its vertex count");
        const std::int64_t n = *vertexCount;
        if (n < 0) fail(source, label + ": negative vertex count " + std::to_string(n));

        VertexArrays record;
        record.vaVertexCount = *vertexCount;
        record.vaVertices = shareArray(readBlock(handle, 3 * n, source, label, "positions"));
        record.vaNormals = shareArray(readBlock(handle, 3 * n, source, label, "normals"));
        // The flag is judged only after both blocks are consumed, as the format is read.
        if (*flag == 1) {
            record.vaUVCoords = shareArray(readBlock(handle, 2 * n, source, label, "texture coordinates"));
        } else if (*flag != 0) {
            throw MeshFileError(unknownFlagFailure, FailureKind::data);
        }
        records.push_back(std::move(record));
    }
    return records;
}

void writeVertexArrays(std::FILE* handle, const std::vector<VertexArrays>& records, std::string_view target) {
    if (records.size() > static_cast<std::size_t>(INT32_MAX)) fail(target, "too many records");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const VertexArrays& record = records[i];
        const bool arraysMissing = !record.vaVertices || !record.vaNormals;
        if (record.vaVertexCount < 0 || (record.vaVertexCount > 0 && arraysMissing)) {
            fail(target, "record " + std::to_string(i + 1) + " has no arrays for its " +
                             std::to_string(record.vaVertexCount) + " vertices");
        }
    }
    if (!hPutInt32(handle, static_cast<std::int32_t>(records.size()))) fail(target, "write failed");
    for (const VertexArrays& record : records) {
        const std::int64_t n = record.vaVertexCount;
        if (!hPutInt32(handle, record.vaUVCoords ? 1 : 0) || !hPutInt32(handle, record.vaVertexCount)) {
            fail(target, "write failed");
        }
        writeBlock(handle, record.vaVertices.get(), 3 * n, target);
        writeBlock(handle, record.vaNormals.get(), 3 * n, target);
        if (record.vaUVCoords) writeBlock(handle, record.vaUVCoords.get(), 2 * n, target);
    }
}

std::vector<VertexArrays> loadVertexArrays(std::string_view name) {
    return loadVertexArraysAt("Data/" + std::string(name));
}

std::vector<VertexArrays> loadVertexArraysAt(const std::string& path) {
    // Only a regular file is opened: opening a FIFO waits for a writer for ever, and a directory
    // would fail for a reason that is not the real one.
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory) fail(path, "cannot open: it is a directory");
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found && !error)
        fail(path, "cannot open: not a regular file");
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) fail(path, std::string("cannot open: ") + std::strerror(errno));
    return readVertexArrays(file.get(), path);
}
