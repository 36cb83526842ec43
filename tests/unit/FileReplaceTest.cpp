// Exclusive creation and the replacing rename that saves rely on, and the saves themselves: an
// existing name is never written through, and a save replaces its target. The Windows build runs
// this file too (under Wine), where the C runtime's own forms do neither.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/FileReplace.h"
#include "state/GlobalState.h"
#include "state/SceneStore.h"

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A fresh directory of its own, removed afterwards.
class FileReplaceTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        fr_dir = fs::temp_directory_path() /
                 ("brimvale-replace-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
        fs::remove_all(fr_dir);
        fs::create_directories(fr_dir);
        paramEvents.set({});
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(fr_dir, ignored);
        paramEvents.set({});
    }
    std::string at(const char* name) const { return (fr_dir / name).string(); }

    fs::path fr_dir;
};

TEST_F(FileReplaceTest, CreatesOnlyWhereNothingIsYet) {
    std::FILE* fresh = createNewFile(at("new"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_GE(std::fputs("written", fresh), 0);
    EXPECT_EQ(std::fclose(fresh), 0);
    EXPECT_EQ(contentOf(at("new")), "written");

    errno = 0;
    EXPECT_EQ(createNewFile(at("new")), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contentOf(at("new")), "written");

    fs::create_directory(at("folder"));
    EXPECT_EQ(createNewFile(at("folder")), nullptr);
    EXPECT_TRUE(fs::is_directory(at("folder")));
    EXPECT_EQ(createNewFile(at("missing/new")), nullptr);
}

TEST_F(FileReplaceTest, RenameReplacesAnExistingTarget) {
    putText(at("old"), "old content");
    putText(at("next"), "next content");
    EXPECT_FALSE(replaceFileWith(at("next"), at("old")));
    EXPECT_EQ(contentOf(at("old")), "next content");
    EXPECT_FALSE(fs::exists(at("next")));

    putText(at("more"), "more");
    EXPECT_FALSE(replaceFileWith(at("more"), at("absent")));
    EXPECT_EQ(contentOf(at("absent")), "more");
    EXPECT_TRUE(replaceFileWith(at("gone"), at("old")));
    EXPECT_EQ(contentOf(at("old")), "next content");
}

// A save replaces its file again and again, and leaves alone a file that already holds the name
// of its first temporary file.
TEST_F(FileReplaceTest, SavesReplaceTheirFileAndNeverWriteThroughAnother) {
    const std::string path = at("params.txt");
    putText(path, "an older text");
    putText(path + ".tmp0", "somebody else's file");
    paramEvents.set(std::vector<ParamEvent>{{1.0f, false, "blur", 2, 0.5f}});
    saveParams(path);
    EXPECT_EQ(contentOf(path), "[(1.0,False,\"blur\",2,0.5)]");
    paramEvents.set({});
    saveParams(path);
    EXPECT_EQ(contentOf(path), "[]");
    EXPECT_EQ(contentOf(path + ".tmp0"), "somebody else's file");
    EXPECT_EQ(std::distance(fs::directory_iterator(fr_dir), fs::directory_iterator{}), 2);
}

}  // namespace
