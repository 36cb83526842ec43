// The Windows audio binding against our own "bass.dll" beside the test program: every entry point
// bound by name from that very file, once, and the music played through it (SDL's dummy output).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/Audio.h"
#include "platform/windows/BassLoader.h"

namespace {

// Each byte goes through unsigned char so that std::tolower stays defined for bytes above 127; the
// paths are then compared with case ignored, as Windows file names are.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// With a null module, GetModuleFileNameA gives the running program's own path; the string takes
// exactly the returned length, so a failed call (length 0) yields an empty string.
std::string moduleFile(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length);
}

TEST(BassLoader, BindsEveryEntryPointByNameFromTheLibraryBesideTheProgram) {
    loadBass();
    const HMODULE module = bassModuleVar.get();
    ASSERT_NE(module, nullptr);
    const std::string program = moduleFile(nullptr);
    // Keeps everything up to and including the last backslash or slash; with no separator, npos +
    // 1 wraps to 0 and only "bass.dll" remains.
    const std::string beside = program.substr(0, program.find_last_of("\\/") + 1) + "bass.dll";
    EXPECT_EQ(lowered(bassLibraryPath()), lowered(beside));
    EXPECT_EQ(lowered(moduleFile(module)), lowered(beside));

    std::vector<std::string> names;
    AudioLibrary table = audioLibrary.get();
    // Each table entry is checked against the export of the same name in the loaded module;
    // bit_cast to void* lets function pointers of different signatures be compared as addresses.
    forEachAudioEntryPoint(table, [&](const char* name, auto& entry) {
        names.emplace_back(name);
        EXPECT_EQ(std::bit_cast<void*>(entry), std::bit_cast<void*>(GetProcAddress(module, name))) << name;
    });
    const std::vector<std::string> bindingOrder = {"BASS_SetDevice",
                                                   "BASS_Free",
                                                   "BASS_Start",
                                                   "BASS_Stop",
                                                   "BASS_Pause",
                                                   "BASS_SetConfig",
                                                   "BASS_GetConfig",
                                                   "BASS_GetVersion",
                                                   "BASS_GetDeviceDescription",
                                                   "BASS_Init",
                                                   "BASS_StreamCreateFile",
                                                   "BASS_StreamFree",
                                                   "BASS_ChannelBytes2Seconds",
                                                   "BASS_ChannelGetLength",
                                                   "BASS_ChannelSetPosition",
                                                   "BASS_ChannelGetPosition",
                                                   "BASS_ChannelPlay",
                                                   "BASS_ChannelPause",
                                                   "BASS_ErrorGetCode",
                                                   "BASS_SetVolume",
                                                   "BASS_ChannelSetAttributes",
                                                   "BASS_ChannelGetAttributes"};
    // The visit order must equal this list exactly, so a missing, extra or reordered entry fails
    // here.
    EXPECT_EQ(names, bindingOrder);
    // lastErrorText is bound under its own export name and is not part of the walk above, so it is
    // checked on its own.
    EXPECT_EQ(std::bit_cast<void*>(table.lastErrorText),
              std::bit_cast<void*>(GetProcAddress(module, bassLastErrorTextExport)));

    // A second load keeps the module and the table it bound.
    loadBass();
    // Both the module slot and a bound entry must be unchanged, showing that the second call
    // neither reloads the library nor rebinds the table.
    EXPECT_EQ(bassModuleVar.get(), module);
    EXPECT_EQ(std::bit_cast<void*>(audioLibrary.get().BASS_Init), std::bit_cast<void*>(table.BASS_Init));
}

TEST(BassLoader, PlaysTheMusicThroughTheLibraryAndUnloadsItAtShutdown) {
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_GE(audioDeviceCount(), 1);
    EXPECT_STRNE(audioDeviceDescription(1), "");
    ASSERT_EQ(audioInit(1), 1) << audioFailureReason();
    EXPECT_GT(latencyFrames.get(), 0);
    ASSERT_EQ(musicLoadFile(BRIMVALE_BIN_DIR "/zene.ogg"), 1) << audioFailureReason();
    EXPECT_GT(musicLengthMs(), 100000);  // the production ends at 102 s of it
    const float before = musicPositionMs();
    EXPECT_NE(musicPlay(), 0);
    // However late the output thread runs, the clock gets there; the poll limit only catches a
    // clock that never moves.
    for (int polls = 0; musicPositionMs() <= before + 100.0f; ++polls) {
        // With 1 ms sleeps, 10000 polls give the clock at least about ten seconds to pass 100 ms
        // beyond its starting position.
        ASSERT_LT(polls, 10000) << "the clock stopped at " << musicPositionMs() << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // A failure's text crosses the library boundary too.
    EXPECT_EQ(musicLoadFile("no such file.ogg"), 0);
    // The failure text must name the file that was asked for and also contain the phrase "cannot
    // open".
    EXPECT_NE(audioFailureReason().find("no such file.ogg"), std::string::npos);
    EXPECT_NE(audioFailureReason().find("cannot open"), std::string::npos) << audioFailureReason();

    // After shutdown the slot is cleared, and GetModuleHandleA finding no module at that path
    // shows that the library was really unloaded from the process.
    EXPECT_EQ(audioShutdown(), 1);
    EXPECT_EQ(bassModuleVar.get(), nullptr);
    EXPECT_EQ(GetModuleHandleA(bassLibraryPath().c_str()), nullptr);
}

}  // namespace
