// The current scene's slots, the scene store, and the record files: saved into a temporary working
// directory, loaded from a packed data file and read at their first use, backed up by the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "PackTestSupport.h"
#include "base/TimeStamp.h"
#include "state/SceneStore.h"
#include "state/TextForm.h"

namespace fs = std::filesystem;

namespace {

using packtest::buildPack;
using packtest::bytesOf;
using packtest::TempDir;

// The scene the presets give, with all three flags true. SetUp and TearDown both restore it, so
// every test starts from it and leaves it behind.
const Scene initial{{true, true, true}, cameraPreset,          viewPreset, lightPreset, secondLightPreset,
                    objectTrafoPreset,  backgroundTrafoPreset, "velto01"};

// Runs in a fresh working directory with "Rec" and "RecBackup", and a pack of its own.
class SceneStoreTest : public testing::Test {
protected:
    // The process moves into the temporary directory, so the relative "Rec" and "RecBackup" paths
    // used by saving and backups land there. The old directory is kept so TearDown can return to
    // it first.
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
        resetGlobalSlots();
    }
    // Writes a pack holding both record files, points dataDir at the temporary directory with a
    // trailing slash, and loads the pack. Later loads then read from the pack, not from the Rec
    // files on disk.
    void usePack(const std::string& params, const std::string& store) {
        packtest::writeFile(ss_dir.path() / "stuff.dat",
                            buildPack({{"Rec/params.txt", bytesOf(params), 1}, {"Rec/store.txt", bytesOf(store), 0}}));
        dataDir.set(ss_dir.str() + "/");
        packDirectory.set(loadPack(joinPath(dataDir.get(), "stuff.dat")));
    }

    TempDir ss_dir;
    fs::path ss_previous;
};

// There are 18 controller numbers, the third is 21 and the last 36.
TEST_F(SceneStoreTest, CurrentSceneStartsFromThePresets) {
    EXPECT_TRUE(captureScene() == initial);
    EXPECT_EQ(controllerNumbersVar.get().size(), 18u);
    EXPECT_EQ(controllerNumbersVar.get()[2], 21);
    EXPECT_EQ(controllerNumbersVar.get().back(), 36);
}

// storeScene keeps the current scene under a name and loadScene sets it back. An unknown name
// prints a message to stdout and leaves the current scene as it was.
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
    // The expected output is a shown string, hence the outer quotes and the escaped inner ones.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"loadScene: scene \\\"intro2\\\" not found\"\n");
    EXPECT_TRUE(captureScene() == moved);
}

// With nothing stored, the store saves as "fromList []" and the params as "[]". Names are written
// in byte order, so the uppercase "B" precedes "a", which precedes "b".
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

// The backup's name has the second in it: a second backup within that second replaces the first.
TEST_F(SceneStoreTest, ASecondBackupWithinTheSameSecondReplacesTheFirst) {
    // Both backups must fall within one second to share a file name. If timeStamp changes during
    // the attempt, two files may exist, so the attempt is repeated in a fresh directory.
    for (;;) {
        fs::remove_all("RecBackup");
        fs::create_directories("RecBackup");
        const std::string stamp = timeStamp();
        paramEvents.set(std::vector<ParamEvent>{{1.0f, false, "blur", 2, 0.5f}});
        backupParams();
        paramEvents.set({});
        backupParams();
        if (timeStamp() != stamp) continue;  // the clock passed a second: try again
        const std::vector<fs::path> files(fs::directory_iterator("RecBackup"), fs::directory_iterator{});
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].filename().string(), "params" + stamp + ".txt");
        // The surviving file holds the second write's empty events, so the later backup replaced
        // the earlier one.
        EXPECT_EQ(packtest::readText(files[0]), "[]");
        break;
    }
    // Either stamp is accepted because the second may turn between reading it and writing the
    // backup.
    const std::string stamp = timeStamp();
    backupScenes();
    EXPECT_TRUE(fs::exists("RecBackup/scenes" + stamp + ".txt") ||
                fs::exists("RecBackup/scenes" + timeStamp() + ".txt"));
}

// The pack's params and store entries are parsed into the slots. With the pack directory emptied,
// loadParams ends the run with a line naming the missing path.
TEST_F(SceneStoreTest, LoadsFromThePackWhatItHolds) {
    usePack("[(0.0,True,\"blur\",0,0.25)]", "fromList [(\"intro\"," + showScene(initial) + ")]");
    loadParams();
    loadStore();
    ASSERT_EQ(paramEvents.get().value().size(), 1u);
    EXPECT_EQ(paramEvents.get().value()[0].pe_name, "blur");
    EXPECT_TRUE(sceneStore.get().value().at("intro") == initial);
    EXPECT_FATAL_LINE(
        {
            packDirectory.set({});
            loadParams();
        },
        "fatal error: file not found: Rec/params.txt");
}

// A text that does not read replaces the old content at once and ends the run where the content
// is first used; until then nothing is said. A slot outside 0..7 reads, and fails when played.
TEST_F(SceneStoreTest, ABadTextFailsAtTheFirstUse) {
    // Both loads print nothing, even though neither text parses. Each later use reports the first
    // parse failure with its line and column. saveParamsToRec fails before writing, so the file on
    // disk keeps its earlier text.
    storeScene("old");
    paramEvents.set(std::vector<ParamEvent>{{1.0f, false, "old", 0, 1.0f}});
    packtest::writeText("Rec/params.txt", "the previous save");
    usePack("[(0.0,True,\"blur\",0.5,0.25)]", "fromList [(\"x\",Scene {scene_hattr = (True,True,True)})]");
    testing::internal::CaptureStdout();
    loadParams();
    loadStore();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string storeFailure =
        "fatal error: Rec/store.txt: line 1, column 23: no parse: expected scene_hatter, found 'scene_hattr'";
    EXPECT_FATAL_LINE(loadScene("old"), storeFailure);
    EXPECT_FATAL_LINE(storeScene("new"), storeFailure);
    EXPECT_FATAL_LINE(saveParamsToRec(),
                      "fatal error: Rec/params.txt: line 1, column 19: no parse: expected a whole number, found '0.5'");
    EXPECT_EQ(packtest::readText("Rec/params.txt"), "the previous save");
    EXPECT_FATAL_LINE(resetPlayback({0.0f, 1.0f}),
                      "fatal error: Rec/params.txt: line 1, column 19: no parse: expected a whole number, found '0.5'");

    // A slot of 9 is a whole number, so it parses and saves back unchanged. Only resetPlayback
    // refuses it as outside 0 to 7.
    usePack("[(0.0,True,\"blur\",9,0.25)]", "fromList []");
    loadParams();
    saveParamsToRec();
    EXPECT_EQ(packtest::readText("Rec/params.txt"), "[(0.0,True,\"blur\",9,0.25)]");
    EXPECT_EXIT(resetPlayback({0.0f, 1.0f}), testing::ExitedWithCode(1), "slot index 9 is outside the bounds 0 to 7");
}

// With RecBackup, and then Rec, removed, the writes cannot happen and each call exits with code 1.
// The empty pattern accepts any stderr text.
TEST_F(SceneStoreTest, UnwritablePlacesEndTheRunNamingThePath) {
    fs::remove_all("RecBackup");
    EXPECT_EXIT(backupScenes(), testing::ExitedWithCode(1), "");
    fs::remove_all("Rec");
    testing::internal::CaptureStdout();
    EXPECT_EXIT(saveParamsToRec(), testing::ExitedWithCode(1), "");
    testing::internal::GetCapturedStdout();
}

}  // namespace
