// Entry of the production: verify the packed data, open the window, create everything the frames
// use, play the music and stop at the end point. The seven parts are not assembled yet, so each
// frame is only cleared; the run says so on standard output.
#include <cstdio>
#include <string>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "demo/Tables.h"
#include "platform/SwapInterval.h"

namespace {

// The beat at which the production ends.
constexpr float endBeat = 219.83f;

// Stops start-up when the audio layer reported a failure: without the music the clock never
// moves, so the demo would show nothing and never end.
void requireAudio(int result) {
    if (result == 0) throw DemoError(audioFailureReason());
}

void initDemo() {
    initNoiseTables();

    audioCheckVersion();
    if (audioDeviceCount() < 1) throw DemoError("no audio device found");
    std::printf("playing @ %s\n", audioDeviceDescription(1));
    requireAudio(audioInit(1));
    requireAudio(musicLoadFile(joinPath(dataDir.get(), musicFile).c_str()));

    loadTexturesIntoCache(textureFiles);

    const auto fitted = fittedSize<int>();
    std::printf("window resolution = (%d,%d)\n", fitted.px_width, fitted.px_height);

    loadShaderFiles(vertexShaderNames, fragmentShaderNames);
    linkPrograms(shaderTable);
    std::puts("shaders linked ok");

    setSwapInterval();
    std::puts("Brimvale: the parts are not assembled yet; the music plays to the end point");
    std::fflush(stdout);
    musicPlay();
}

void displayFrame() {
    if (currentBeat() >= endBeat) requestQuit();
}

void keyboardCallback(Key key, KeyState state, Modifiers) {
    if (key == Key{CharKey{27}} && state == KeyState::Down) {
        std::puts("ESC pressed");
        exitNow();
    }
}

}  // namespace

int main(int argc, char** argv) {
    recordProgramArguments(argc, argv);
    initPack();
    try {
        runFramework(std::nullopt, "Brimvale", initDemo, displayFrame, keyboardCallback, {}, {});
    } catch (const DemoError& error) {
        exitOnError(error);
    }
    return 0;
}
