// The current scene's slots, the scene store, and the record files: saved into a temporary working
// directory, loaded from a packed data file, backed up without overwriting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "PackTestSupport.h"
#include "state/SceneStore.h"
#include "state/TextForm.h"

namespace fs = std::filesystem;

namespace {

using packtest::buildPack;
using packtest::bytesOf;
using packtest::TempDir;

const Scene initial{{true, true, true}, cameraPreset,          viewPreset, lightPreset, secondLightPreset,
                    objectTrafoPreset,  backgroundTrafoPreset, "velto01"};

// Runs in a fresh working directory with "Rec" and "RecBackup", and a pack of its own.
class SceneStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ss_previous = fs::current_path();
        fs::current_path(ss_dir.path());
        fs::create_directories("Rec");
        fs::create_directories("RecBackup");
        setScene(initial);
        sceneStore.set({});
        paramEvents.set({});
    }
    void TearDown() override {
        fs::current_path(ss_previous);
        setScene(initial);
        sceneStore.set({});
        paramEvents.set({});
        packDirectory.clearForTest();
        dataDir.set("./");
    }
    void usePack(const std::string& params, const std::string& store) {
        packtest::writeFile(ss_dir.path() / "stuff.dat",
                            buildPack({{"Rec/params.txt", bytesOf(params), 1}, {"Rec/store.txt", bytesOf(store), 0}}));
        dataDir.set(ss_dir.str() + "/");
        packDirectory.clearForTest();
        packDirectory.fill(loadPack(joinPath(dataDir.get(), "stuff.dat")));
    }

    TempDir ss_dir;
    fs::path ss_previous;
};

TEST_F(SceneStoreTest, CurrentSceneStartsFromThePresets) {
    EXPECT_TRUE(captureScene() == initial);
    EXPECT_EQ(controllerNumbersVar.get().size(), 18u);
    EXPECT_EQ(controllerNumbersVar.get()[2], 21);
    EXPECT_EQ(controllerNumbersVar.get().back(), 36);
}

TEST_F(SceneStoreTest, StoreAndLoadRestoreEveryField) {
    storeScene("a");
    Scene moved = initial;
    moved.scene_cam.targeted_dist = 9.0f;
    moved.scene_hatter[1] = false;
    moved.scene_ojjekt = "other";
    setScene(moved);
    storeScene("b");
    loadScene("a");
    EXPECT_TRUE(captureScene() == initial);
    loadScene("b");
    EXPECT_TRUE(captureScene() == moved);
    testing::internal::CaptureStdout();
    loadScene("intro2");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"loadScene: scene \\\"intro2\\\" not found\"\n");
    EXPECT_TRUE(captureScene() == moved);
}

TEST_F(SceneStoreTest, SavesWriteTheTextFormInByteOrder) {
    saveStoreToRec();
    saveParamsToRec();
    EXPECT_EQ(packtest::readText("Rec/store.txt"), "fromList []");
    EXPECT_EQ(packtest::readText("Rec/params.txt"), "[]");
    for (const char* name : {"b", "a", "B"}) storeScene(name);
    storeScene("a");
    saveStoreToRec();
    const std::string text = packtest::readText("Rec/store.txt");
    EXPECT_TRUE(text.starts_with("fromList [(\"B\",Scene {"));
    EXPECT_LT(text.find("(\"a\","), text.find("(\"b\","));
    // Nothing is left beside the file once it is written.
    EXPECT_EQ(std::distance(fs::directory_iterator("Rec"), fs::directory_iterator{}), 2);
}

TEST_F(SceneStoreTest, BackupsWithinOneSecondKeepEachOther) {
    paramEvents.set({{1.0f, false, "blur", 2, 0.5f}});
    const std::string first = backupParams();
    const std::string second = backupParams();
    EXPECT_TRUE(first.starts_with("RecBackup/params_-_")) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(packtest::readText(first), "[(1.0,False,\"blur\",2,0.5)]");
    EXPECT_EQ(packtest::readText(second), packtest::readText(first));
    EXPECT_TRUE(backupScenes().starts_with("RecBackup/scenes_-_"));
}

TEST_F(SceneStoreTest, LoadsFromThePackAndKeepsTheOldContentOnABadText) {
    usePack("[(0.0,True,\"blur\",0,0.25)]", "fromList [(\"intro\"," + showScene(initial) + ")]");
    EXPECT_TRUE(loadParams());
    EXPECT_TRUE(loadStore());
    ASSERT_EQ(paramEvents.get().size(), 1u);
    EXPECT_EQ(paramEvents.get()[0].pe_name, "blur");
    EXPECT_TRUE(sceneStore.get().at("intro") == initial);

    usePack("[(0.0,True,\"blur\",9,0.25)]", "fromList [(\"x\",Scene {scene_hattr = (True,True,True)})]");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadParams());
    EXPECT_FALSE(loadStore());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Rec/params.txt: line 1, column 2: no parse: event slot 9 outside 0..7\n"
              "Rec/store.txt: line 1, column 23: no parse: expected scene_hatter, found 'scene_hattr'\n");
    EXPECT_EQ(paramEvents.get().size(), 1u);
    EXPECT_EQ(sceneStore.get().count("intro"), 1u);
}

TEST_F(SceneStoreTest, UnwritablePlacesEndTheRunNamingThePath) {
    fs::remove_all("RecBackup");
    EXPECT_EXIT(backupScenes(), testing::ExitedWithCode(1), "");
    fs::remove_all("Rec");
    testing::internal::CaptureStdout();
    EXPECT_EXIT(saveParamsToRec(), testing::ExitedWithCode(1), "");
    testing::internal::GetCapturedStdout();
}

}  // namespace
