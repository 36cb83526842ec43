// The cube's arithmetic and its mesh slot: tumble angles, hue and light direction over part time,
// the tiles' atlas windows and light factors, and the start-up load of "Data/beta5.vta".
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Mesh/Kocka.h"

namespace {

std::array<float, 16> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// A uniform scale s, with a translation in elements 12-14. The light cases that use it expect the
// same factors as the identity, which shows that moving the cube does not change a face's light.
std::array<float, 16> scaledBy(float s) { return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0.3f, -0.2f, -5, 1}; }

TEST(CubeTumble, AnglesHueAndLightOverPartTime) {
    const CubeAngles start = cubeAngles(0.0f, 0.0f);
    EXPECT_EQ(start.ca_first, 0.0f);
    EXPECT_FLOAT_EQ(start.ca_second, 2.21313f);
    // 2.21313 radians is about 126.8 degrees.
    EXPECT_NEAR(start.ca_second * 57.29578f, 126.8031, 1e-3);
    // t and b enter separately: b is the caller's whole part, not recomputed from t.
    const CubeAngles later = cubeAngles(1.5f, 1.0f);
    EXPECT_FLOAT_EQ(later.ca_first, static_cast<float>(0.14123 + 0.45 * std::sin(0.25) + 1.5 / 3.3));
    EXPECT_FLOAT_EQ(later.ca_second,
                    static_cast<float>((0.09123 + (1.5 / 8 - 0.45 * std::sin(0.25))) * 3.14159265 + 2.21313));
    EXPECT_NE(cubeAngles(1.5f, 0.0f).ca_first, later.ca_first);

    struct HueCase {
        float t, hue;
    };
    // The hues fit frac(0.5 + t / 4): t = 2 wraps to 0, and t = -1 gives 0.25.
    for (const HueCase& c : std::vector<HueCase>{{0, 0.5f}, {1, 0.75f}, {2, 0}, {3, 0.25f}, {-1, 0.25f}, {4, 0.5f}}) {
        EXPECT_FLOAT_EQ(cubeHue(c.t), c.hue) << c.t;
    }

    const Vec3 l0 = cubeLightDirection(0.0f);
    // The direction is normalised: (2, 0, 5) divided by its length, sqrt(29).
    EXPECT_FLOAT_EQ(l0.x, static_cast<float>(2 / std::sqrt(29.0)));
    EXPECT_EQ(l0.y, 0.0f);
    EXPECT_FLOAT_EQ(l0.z, static_cast<float>(5 / std::sqrt(29.0)));
    // A quarter turn later (t = 1.5, a = -pi/2) the light swings down.
    const Vec3 l1 = cubeLightDirection(1.5f);
    EXPECT_NEAR(l1.x, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(l1.y, static_cast<float>(-1 / std::sqrt(26.0)));
    EXPECT_FLOAT_EQ(l1.z, static_cast<float>(5 / std::sqrt(26.0)));
}

TEST(CubeFaces, AtlasWindowsOfTheSixTiles) {
    // (u, v) of the four corners in emission order, per face.
    const std::array<std::array<std::array<float, 2>, 4>, 6> expected = {{
        {{{0, 0.5f}, {0.3333f, 0.5f}, {0.3333f, 0}, {0, 0}}},
        {{{0.6663f, 0.5f}, {0.333f, 0.5f}, {0.333f, 0}, {0.6663f, 0}}},
        {{{0.666f, 0}, {0.9993f, 0}, {0.9993f, 0.5f}, {0.666f, 0.5f}}},
        {{{0, 1}, {0.3333f, 1}, {0.3333f, 0.5f}, {0, 0.5f}}},
        {{{0.6663f, 0.5f}, {0.333f, 0.5f}, {0.333f, 1}, {0.6663f, 1}}},
        {{{0.9993f, 1}, {0.666f, 1}, {0.666f, 0.5f}, {0.9993f, 0.5f}}},
    }};
    for (std::int32_t face = 0; face < 6; ++face) {
        const FaceTexWindow w = cubeFaceTexWindow(face);
        const std::array<std::array<float, 2>, 4> corners = {
            {{w.ftw_uA, w.ftw_vA}, {w.ftw_uB, w.ftw_vA}, {w.ftw_uB, w.ftw_vB}, {w.ftw_uA, w.ftw_vB}}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(corners[k][0], expected[face][k][0]) << "face " << face << " corner " << k;
            EXPECT_FLOAT_EQ(corners[k][1], expected[face][k][1]) << "face " << face << " corner " << k;
        }
        // A face's stored index must equal its position in cubeFaces.
        EXPECT_EQ(cubeFaces[face].cf_index, face);
    }
    // Face 0's corners: (0.975, +-0.73, +-0.73) in the order c, c*sA, c*sA*sB, c*sB.
    const CubeFace& f0 = cubeFaces[0];
    EXPECT_EQ(f0.cf_corner, (Vec3{0.975f, 0.73f, 0.73f}));
    EXPECT_EQ((Vec3{f0.cf_corner.x * f0.cf_signA.x, f0.cf_corner.y * f0.cf_signA.y, f0.cf_corner.z * f0.cf_signA.z}),
              (Vec3{0.975f, -0.73f, 0.73f}));
}

TEST(CubeFaces, LightFactorFollowsTheTurnedNormal) {
    const Vec3 up{0, 0, 1};
    const float half = std::sqrt(0.75f);
    struct Case {
        const char* name;
        std::array<float, 16> m;
        Vec3 n, l;
        float factor;
    };
    const std::vector<Case> cases = {
        {"facing the light", identity(), up, up, 1.0f},
        {"at a right angle", identity(), up, {1, 0, 0}, 0.2f},
        {"turned away", identity(), up, {0, 0, -1}, 0.2f},
        {"d = 0.5", identity(), up, {half, 0, 0.5f}, 0.2f + 0.8f * std::pow(0.5f, 0.85f)},
        {"uniform scale 3", scaledBy(3), up, up, 1.0f},
        {"uniform scale 0.01", scaledBy(0.01f), up, {half, 0, 0.5f}, 0.2f + 0.8f * std::pow(0.5f, 0.85f)},
        {"negative scale lights the opposite side", scaledBy(-1), up, {0, 0, -1}, 1.0f},
        {"negative scale darkens the lit side", scaledBy(-1), up, up, 0.2f},
        {"zero scale", scaledBy(0), up, up, 0.2f},
    };
    // The expected factors fit 0.2 + 0.8 * d^0.85, where d is the dot product of the turned,
    // renormalised normal with the light, floored at 0. Any positive uniform scale therefore
    // changes nothing, a negative one flips the lit side, and zero scale gives the floor of 0.2.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(cubeFaceLight(c.m, c.n, c.l), c.factor) << c.name;
    // 0.5^0.85 is 0.5548, so 0.2 + 0.8 * 0.5548 = 0.6438.
    EXPECT_NEAR(cubeFaceLight(identity(), up, {half, 0, 0.5f}), 0.6438, 1e-4);
}

// A temporary data directory holding "Data/beta5.vta" with the given records; the working
// directory stays elsewhere, as when the program is started from another folder.
class CubeMeshLoad : public testing::Test {
protected:
    void SetUp() override {
        // Clearing the slots first keeps a mesh or data directory stored by an earlier test out of
        // this one.
        resetGlobalSlots();
        dir = madeTempDir();
        std::filesystem::create_directories(dir / "Data");
        // The stored directory ends in a slash. The expected error messages name meshPath, built
        // from the same directory.
        dataDir.set(dir.string() + "/");
        meshPath = (dir / "Data" / "beta5.vta").string();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        resetGlobalSlots();
    }
    static std::filesystem::path madeTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-cube-XXXXXX").string();
        // mkdtemp replaces the X's in place. On failure the test is marked failed, but the
        // unchanged pattern is still returned.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        return pattern;
    }
    // Writes `records` copies of one triangle. The ASSERT inside returns only from this helper,
    // not from the test.
    static void writeMesh(const std::filesystem::path& path, std::size_t records) {
        VertexArrays triangle;
        triangle.vaVertexCount = 3;
        triangle.vaVertices = std::shared_ptr<float[]>(new float[9]{0, 0, 0, 1, 0, 0, 0, 1, 0});
        triangle.vaNormals = std::shared_ptr<float[]>(new float[9]{0, 0, 1, 0, 0, 1, 0, 0, 1});
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        writeVertexArrays(out, std::vector<VertexArrays>(records, triangle), "beta5.vta");
        std::fclose(out);
    }
    std::filesystem::path dir;
    std::string meshPath;
};

TEST_F(CubeMeshLoad, OneRecordFillsTheSlot) {
    writeMesh(meshPath, 1);
    loadCubeMesh();
    ASSERT_TRUE(cubeMeshVar.isFilled());
    EXPECT_EQ(cubeMeshVar.get().vaVertexCount, 3);
    // Element 3 is the x of the second vertex, which was written as 1.
    EXPECT_EQ(cubeMeshVar.get().vaVertices[3], 1.0f);
}

TEST_F(CubeMeshLoad, NoRecordOrSeveralStopStartUpAndStoreNothing) {
    for (const std::size_t records : {0u, 2u}) {
        writeMesh(meshPath, records);
        // If the load returned instead of exiting, the child would exit with 3 or 4, not 1, and
        // the check would fail.
        EXPECT_EXIT(
            {
                loadCubeMesh();
                // Reached only if the load went on: report whether it stored anything.
                std::exit(cubeMeshVar.isFilled() ? 3 : 4);
            },
            testing::ExitedWithCode(1), "^demo: Pattern match failure in do expression at Kocka:61:2-8\n$")
            << records << " records";
        // EXPECT_EXIT ran the load in a child process, so this reads the parent's slot, which must
        // also be empty.
        EXPECT_FALSE(cubeMeshVar.isFilled());
    }
}

// A mesh in the working directory is not the data set's: only the data directory's counts.
TEST_F(CubeMeshLoad, MissingFileIsOneLineNamingItsPathInTheDataDirectory) {
    const std::filesystem::path working = madeTempDir();
    std::filesystem::create_directories(working / "Data");
    writeMesh(working / "Data" / "beta5.vta", 1);
    const std::filesystem::path previous = std::filesystem::current_path();
    // A valid mesh sits under the working directory, but the load must still fail and name the
    // path in the data directory.
    std::filesystem::current_path(working);
    EXPECT_EXIT(loadCubeMesh(), testing::ExitedWithCode(1),
                "^demo: " + meshPath + ": cannot open: No such file or directory\n$");
    // The working directory belongs to the whole process, so it is restored before the directory
    // is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(working);
}

TEST_F(CubeMeshLoad, UnreadableContentsAreOneLineToo) {
    std::FILE* out = std::fopen(meshPath.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const unsigned char truncated[] = {1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    std::fwrite(truncated, 1, sizeof truncated, out);
    std::fclose(out);
    // Only the file name and the record position are fixed. Any reason text may follow, as long as
    // the message stays on one line.
    EXPECT_EXIT(loadCubeMesh(), testing::ExitedWithCode(1), "^demo: " + meshPath + ": record 1 of 1: [^\n]*\n$");
}

}  // namespace
