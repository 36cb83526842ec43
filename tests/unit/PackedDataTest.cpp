// The "stuff.dat" that the build packs: it verifies, it holds exactly the pictures of the picture
// list and the two sources of every shader program, every entry encrypted, and the shader entries
// are byte for byte the sources in data/Shaders that the GL tests compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "demo/Tables.h"

namespace {

std::vector<std::uint8_t> sourceFile(const std::string& name) {
    std::ifstream in(std::string(BRIMVALE_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built pack, verified and entered as the demo's start-up does.
class BuiltPack : public testing::Test {
protected:
    void SetUp() override {
        dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
        packDirectory.set(loadPack(joinPath(dataDir.get(), "stuff.dat")));
    }
    void TearDown() override { resetGlobalSlots(); }
};

TEST_F(BuiltPack, HoldsExactlyThePictureListAndEveryShaderSourceEncrypted) {
    std::vector<std::string> expected;
    for (const std::string& picture : textureFiles) expected.push_back("Data/" + picture);
    for (const std::string& name : vertexShaderNames) expected.push_back("Shaders/" + name + ".vsh");
    for (const std::string& name : fragmentShaderNames) expected.push_back("Shaders/" + name + ".fsh");
    std::vector<std::string> packed;
    for (const File& entry : listEntries()) {
        packed.push_back(entry.f_name);
        EXPECT_TRUE(entry.f_format.isEncrypted) << entry.f_name;
        EXPECT_FALSE(entry.f_format.isCompressed) << entry.f_name;
    }
    std::sort(expected.begin(), expected.end());
    std::sort(packed.begin(), packed.end());
    EXPECT_EQ(packed, expected);
}

TEST_F(BuiltPack, ShaderEntriesAreTheSourcesOfDataShaders) {
    for (const auto& [program, lists] : shaderTable) {
        for (const std::string& name : lists.first) {
            const std::string entry = "Shaders/" + name + ".vsh";
            EXPECT_EQ(readPacked(entry), sourceFile(entry)) << entry;
        }
        for (const std::string& name : lists.second) {
            const std::string entry = "Shaders/" + name + ".fsh";
            EXPECT_EQ(readPacked(entry), sourceFile(entry)) << entry;
        }
    }
}

}  // namespace
