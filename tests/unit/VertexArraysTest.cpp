// The ".vta" mesh file: its exact byte layout, write/read round trips, and the refusal of files
// whose counts promise more than they hold or whose fields are out of range.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Mesh/VertexArrays.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends 4 bytes, least significant first; 1 becomes 01 00 00 00 and negatives go out as their
// two's-complement bits.
void appendInt(Bytes& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Each float's bit pattern is copied into an integer and appended little-endian, matching the
// file's float encoding.
void appendFloats(Bytes& bytes, const std::vector<float>& values) {
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        appendInt(bytes, static_cast<std::int32_t>(bits));
    }
}

Bytes ints(std::initializer_list<std::int32_t> values) {
    Bytes bytes;
    for (std::int32_t value : values) appendInt(bytes, value);
    return bytes;
}

// a is taken by value, so the result is a new buffer and neither argument changes.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An anonymous temporary file holding `bytes`, positioned at its start.
struct TempFile {
    // The file is rewound after writing, so a reader starts at byte 0. An empty buffer skips the
    // write.
    explicit TempFile(const Bytes& bytes) : tf_file(std::tmpfile()) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), tf_file);
        std::rewind(tf_file);
    }
    ~TempFile() { std::fclose(tf_file); }
    // Copying is deleted so that exactly one object closes the file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Flushes pending writes before reading to EOF, then rewinds again so that a following read
    // starts at 0.
    Bytes contents() const {
        std::fflush(tf_file);
        std::rewind(tf_file);
        Bytes bytes;
        for (int c = std::fgetc(tf_file); c != EOF; c = std::fgetc(tf_file)) {
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
        std::rewind(tf_file);
        return bytes;
    }

    std::FILE* tf_file;
};

std::shared_ptr<float[]> array(const std::vector<float>& values) {
    // Allocates exactly as many floats as given, so an empty list still produces an array object
    // rather than a null pointer.
    std::shared_ptr<float[]> data(new float[values.size()]);
    std::copy(values.begin(), values.end(), data.get());
    return data;
}

std::vector<float> floatsOf(const std::shared_ptr<float[]>& data, std::size_t count) {
    // A null array reads as an empty vector, so absent texture coordinates compare equal to absent
    // ones.
    return data ? std::vector<float>(data.get(), data.get() + count) : std::vector<float>();
}

// Returns the message of the MeshFileError thrown while reading, or "no error" if reading
// succeeds; other exception types propagate.
std::string readError(const Bytes& bytes) {
    TempFile file(bytes);
    try {
        readVertexArrays(file.tf_file, "mesh.vta");
    } catch (const MeshFileError& error) {
        return error.what();
    }
    return "no error";
}

// One triangle with texture coordinates and one without; two records of no vertices, with and
// without texture coordinates.
std::vector<VertexArrays> sampleRecords() {
    VertexArrays textured;
    textured.vaVertexCount = 3;
    textured.vaVertices = array({0, 0, 0, 1, 0, 0, 0, 1, -0.5f});
    textured.vaNormals = array({0, 0, 1, 0, 0, 1, 0.6f, 0, 0.8f});
    textured.vaUVCoords = array({0, 0, 1, 0, 0.25f, 1});
    VertexArrays plain;
    plain.vaVertexCount = 3;
    plain.vaVertices = array({-1, -2, -3, 4, 5, 6, 7.5f, 8.25f, 9});
    plain.vaNormals = array({1, 0, 0, 0, 1, 0, 0, 0, 1});
    VertexArrays empty;
    empty.vaVertexCount = 0;
    VertexArrays emptyTextured;
    emptyTextured.vaVertices = array({});
    emptyTextured.vaNormals = array({});
    emptyTextured.vaUVCoords = array({});
    return {textured, plain, empty, emptyTextured};
}

TEST(VertexArraysFile, WriterLaysOutCountFlagVertexCountAndArraysLittleEndian) {
    VertexArrays one;
    one.vaVertexCount = 1;
    one.vaVertices = array({1.0f, -2.0f, 0.5f});
    one.vaNormals = array({0.0f, 1.0f, 0.0f});
    one.vaUVCoords = array({0.25f, 0.75f});
    TempFile file({});
    writeVertexArrays(file.tf_file, {one}, "out.vta");
    Bytes expected = ints({1, 1, 1});
    appendFloats(expected, {1.0f, -2.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.25f, 0.75f});
    EXPECT_EQ(file.contents(), expected);
    // 4 bytes of record count, 8 of flag and vertex count, and 8 floats × 4 = 32 bytes of arrays.
    EXPECT_EQ(expected.size(), 4u + 8u + 32u);
}

TEST(VertexArraysFile, RecordsReadBackEqualInOrder) {
    const std::vector<VertexArrays> written = sampleRecords();
    TempFile file({});
    writeVertexArrays(file.tf_file, written, "out.vta");
    // Writing leaves the position at the end, so the file must be rewound before reading.
    std::rewind(file.tf_file);
    const std::vector<VertexArrays> read = readVertexArrays(file.tf_file, "out.vta");
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Only the first 3n or 2n floats of each array are compared, as many as the count covers.
        const auto n = static_cast<std::size_t>(written[i].vaVertexCount);
        EXPECT_EQ(read[i].vaVertexCount, written[i].vaVertexCount) << i;
        EXPECT_EQ(floatsOf(read[i].vaVertices, 3 * n), floatsOf(written[i].vaVertices, 3 * n)) << i;
        EXPECT_EQ(floatsOf(read[i].vaNormals, 3 * n), floatsOf(written[i].vaNormals, 3 * n)) << i;
        // The flag alone decides whether texture coordinates come back, so their presence must
        // survive the round trip.
        EXPECT_EQ(static_cast<bool>(read[i].vaUVCoords), static_cast<bool>(written[i].vaUVCoords)) << i;
        EXPECT_EQ(floatsOf(read[i].vaUVCoords, 2 * n), floatsOf(written[i].vaUVCoords, 2 * n)) << i;
    }
}

TEST(VertexArraysFile, NoPositiveRecordCountAndTrailingBytesReadAsTheListBeforeThem) {
    struct Case {
        const char* ca_what;
        Bytes ca_bytes;
        std::size_t ca_records;
    };
    // A count of 1 record, flag 0 and 1 vertex, then 3 positions and 3 normals with no texture
    // coordinates.
    Bytes oneVertex = ints({1, 0, 1});
    appendFloats(oneVertex, {1, 2, 3, 0, 0, 1});
    // A zero or negative record count yields an empty list. Bytes after the records the count
    // promises are ignored, even when they look like another record.
    const Case cases[] = {
        {"no records", ints({0}), 0},
        {"a negative record count", ints({-5, 1, 2}), 0},
        {"the most negative record count", ints({INT32_MIN}), 0},
        {"bytes after the last record", concat(oneVertex, ints({77, 1, 2})), 1},
    };
    for (const Case& c : cases) {
        TempFile file(c.ca_bytes);
        EXPECT_EQ(readVertexArrays(file.tf_file, "mesh.vta").size(), c.ca_records) << c.ca_what;
    }
}

TEST(VertexArraysFile, TruncatedAndMalformedFilesAreRefusedNamingFileRecordAndField) {
    // Flag value 2, with positions and normals for one vertex complete.
    Bytes flagTwoBlocksComplete = ints({1, 2, 1});
    appendFloats(flagTwoBlocksComplete, {1, 2, 3, 0, 0, 1});
    // Flag 1 and one vertex, but only 1 of the 2 texture-coordinate floats.
    Bytes uvMissing = ints({1, 1, 1});
    appendFloats(uvMissing, {1, 2, 3, 0, 0, 1, 0.5f});
    struct Case {
        Bytes ca_bytes;
        std::string ca_message;
    };
    const Case cases[] = {
        {{}, "mesh.vta: file ends before the record count"},
        {{1, 0}, "mesh.vta: file ends before the record count"},
        {ints({1}), "mesh.vta: record 1 of 1: file ends inside its texture-coordinate flag"},
        {concat(ints({1, 0}), {7, 0}), "mesh.vta: record 1 of 1: file ends inside its vertex count"},
        {ints({2, 0, 0, 0}), "mesh.vta: record 2 of 2: file ends inside its vertex count"},
        {ints({1, 0, -3}), "mesh.vta: record 1 of 1: negative vertex count -3"},
        {ints({1, 0, 2, 0, 0}), "mesh.vta: record 1 of 1: file ends inside its positions (24 bytes expected)"},
        {concat(ints({1, 0, 1}), ints({0, 0, 0, 0})),
         "mesh.vta: record 1 of 1: file ends inside its normals (12 bytes expected)"},
        {uvMissing, "mesh.vta: record 1 of 1: file ends inside its texture coordinates (8 bytes expected)"},
        // The flag is judged after the two blocks: with them complete it is the flag's fault...
        {flagTwoBlocksComplete, "Mesh:(294,18)-(299,22)|case"},
        // ...and with them cut short it is the cut.
        {ints({1, 2, 1, 0}), "mesh.vta: record 1 of 1: file ends inside its positions (12 bytes expected)"},
        // A count that promises 25 GB of positions is refused at the end of the bytes that exist.
        {ints({1, 0, INT32_MAX, 0, 0}),
         "mesh.vta: record 1 of 1: file ends inside its positions (25769803764 bytes expected)"},
        {ints({INT32_MAX, 0, 0}), "mesh.vta: record 2 of 2147483647: file ends inside its texture-coordinate flag"},
    };
    // Each message names the file, the record as "i of n", and the field that ran short. The
    // expected size is vertices × floats × 4, e.g. 2 × 3 × 4 = 24 for positions, and INT32_MAX ×
    // 12 = 25769803764 with no overflow.
    for (const Case& c : cases) EXPECT_EQ(readError(c.ca_bytes), c.ca_message);
}

TEST(VertexArraysFile, WriterRefusesRecordsWithoutArrays) {
    VertexArrays hollow;
    // A positive count with no arrays attached.
    hollow.vaVertexCount = 2;
    VertexArrays negative;
    // A negative count is refused with the same wording.
    negative.vaVertexCount = -1;
    for (const VertexArrays& record : {hollow, negative}) {
        TempFile file({});
        try {
            writeVertexArrays(file.tf_file, {record}, "out.vta");
            ADD_FAILURE() << "written";
        } catch (const MeshFileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "out.vta: record 1 has no arrays for its " + std::to_string(record.vaVertexCount) + " vertices");
        }
        // The check comes before anything is written, not even the record count.
        EXPECT_TRUE(file.contents().empty()) << "nothing is written before the check";
    }
}

// Runs in a fresh directory so that the loader's "Data/" is ours.
class LoadFromDataDirectory : public testing::Test {
protected:
    void SetUp() override {
        // The working directory is saved so that TearDown can restore it.
        previous = std::filesystem::current_path();
        // The process id keeps the directory apart from concurrent test runs.
        directory = std::filesystem::temp_directory_path() / ("vta_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory / "Data");
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        // The old directory is restored before removal, so the process is not left inside a
        // deleted directory.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path previous;
    std::filesystem::path directory;
};

TEST_F(LoadFromDataDirectory, LoadsFromDataUnderTheWorkingDirectory) {
    {
        std::FILE* out = std::fopen("Data/cube.vta", "wb");
        ASSERT_NE(out, nullptr);
        // The name passed here is used only in error messages; the file was opened above.
        writeVertexArrays(out, sampleRecords(), "Data/cube.vta");
        std::fclose(out);
    }
    // The loader looks under "Data/" in the working directory, as its messages show.
    const std::vector<VertexArrays> records = loadVertexArrays("cube.vta");
    ASSERT_EQ(records.size(), 4u);
    // Record 1 is the untextured triangle, whose eighth position float is 8.25.
    EXPECT_EQ(records[1].vaVertices[7], 8.25f);
    try {
        loadVertexArrays("beta5.vta");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const MeshFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Data/beta5.vta: cannot open: No such file or directory");
    }
    // Only a regular file is opened: a FIFO would wait for a writer for ever.
    std::filesystem::create_directory("Data/folder.vta");
    // mkfifo returns 0 on success; the FIFO lets the test check that non-regular files are refused
    // before they are opened.
    ASSERT_EQ(mkfifo("Data/fifo.vta", 0600), 0);
    const std::pair<const char*, const char*> refused[] = {
        {"folder.vta", "Data/folder.vta: cannot open: it is a directory"},
        {"fifo.vta", "Data/fifo.vta: cannot open: not a regular file"},
    };
    for (const auto& [name, message] : refused) {
        try {
            loadVertexArrays(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const MeshFileError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // Three bytes, one short of the 4-byte record count.
    std::ofstream("Data/short.vta", std::ios::binary) << std::string("\x01\x00\x00", 3);
    try {
        loadVertexArrays("short.vta");
        ADD_FAILURE() << "a truncated file loaded";
    } catch (const MeshFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Data/short.vta: file ends before the record count");
    }
}

}  // namespace
