// The start-up steps in their order. The pictures and the cube's faces decode on every core from
// the audio step on; the GL thread uploads them in list order when their turn comes, so textures
// are still created in the order of the picture list.
#include "demo/Startup.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Files/DataDir.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "Mesh/Kocka.h"
#include "audio/Audio.h"
#include "demo/PictureDecode.h"
#include "demo/Tables.h"
#include "demo/Timeline.h"
#include "kit/Helpers.h"
#include "kit/VideoFilter.h"
#include "platform/GL.h"
#include "platform/SwapInterval.h"
#include "platform/WindowSystem.h"
#include "state/GlobalState.h"

namespace {

using StartupClock = std::chrono::steady_clock;

double msBetween(StartupClock::time_point start, StartupClock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Runs one step, telling its time when someone listens. No event is taken during the start-up:
// the window is asked about after each step, so that one destroyed meanwhile ends the run then.
template <typename Step>
void timedStep(const StartupReport& report, std::string_view name, Step&& step) {
    const StartupClock::time_point start = StartupClock::now();
    step();
    if (report) report(name, msBetween(start, StartupClock::now()));
    askAboutWindow();
}

// Stops start-up when the audio layer reported a failure: without the music the clock never
// moves, so the demo would show nothing and never end.
void requireAudio(int result) {
    if (result == 0) throw DemoError(audioFailureReason());
}

// `startDecoding` runs once the audio library has started: starting it may fork a helper (D-Bus
// autolaunch), and a fork while other threads allocate can leave the child waiting on a lock
// for ever, and start-up with it.
void openAudio(const std::function<void()>& startDecoding) {
    audioCheckVersion();
    startDecoding();
    if (audioDeviceCount() < 1) throw DemoError("no audio device found");
    std::printf("playing @ %s\n", audioDeviceDescription(1));
    requireAudio(audioInit(1));
    // Music that ends before the end point would loop, and the run would never end.
    if (!loadRunMusic(joinPath(dataDir.get(), musicFile), 1000.0 + endPointMs)) throw DemoError(audioFailureReason());
}

// The entries the decoder works through: the pictures in list order, then the cube's faces.
std::vector<std::string> decodedEntries() {
    std::vector<std::string> entries;
    for (const std::string& name : textureFiles) entries.push_back(joinPath("Data", name));
    entries.insert(entries.end(), noiseCubeFaces.begin(), noiseCubeFaces.end());
    return entries;
}

// Tells `report` how much of the step went on waiting for the decoder rather than uploading. The
// longest step: the window is asked about after each picture too.
void uploadPictures(PictureDecoder& decoder, const StartupReport& report) {
    std::map<std::string, Tex> cache;
    double waitingMs = 0.0;
    for (std::size_t i = 0; i < textureFiles.size(); ++i) {
        const StartupClock::time_point asked = StartupClock::now();
        const DecodedImage picture = decoder.takeDecoded(i);
        waitingMs += msBetween(asked, StartupClock::now());
        cache.insert_or_assign(textureFiles[i],
                               Tex{textureFromImage(picture, true), TexSize{picture.di_width, picture.di_height}});
        askAboutWindow();
    }
    textureCache.fill(std::move(cache));
    if (report) report("pictures: waiting on decoding", waitingMs);
}

GLuint uploadCubeFaces(PictureDecoder& decoder) {
    std::vector<DecodedImage> faces;
    for (std::size_t i = 0; i < noiseCubeFaces.size(); ++i)
        faces.push_back(decoder.takeDecoded(textureFiles.size() + i));
    return cubeTextureFromPictures(faces);
}

GLuint newName(void (*generate)(GLsizei, GLuint*)) {
    GLuint name = 0;
    generate(1, &name);
    return name;
}

// Clears a colour texture through the framebuffer object, with no depth buffer attached.
void clearThroughFramebuffer(GLuint texture) {
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    glClear(colorClear);
}

void requireCompiled(const std::vector<std::string>& names, const std::map<std::string, GLuint>& store,
                     const char* kind) {
    for (const std::string& name : names) {
        if (!store.contains(name)) throw DemoError(std::string(kind) + " shader \"" + name + "\" did not compile");
    }
}

}  // namespace

void loadShaderPrograms(const ShaderTable& table) {
    const std::vector<std::string> vertexNames = vertexNamesOf(table);
    const std::vector<std::string> fragmentNames = fragmentNamesOf(table);
    loadShaderFiles(vertexNames, fragmentNames);
    requireCompiled(vertexNames, vertexShaderStore.get(), "vertex");
    requireCompiled(fragmentNames, fragmentShaderStore.get(), "fragment");
    linkPrograms(table);
    for (const auto& entry : table) {
        const std::string& name = entry.first;
        if (!programStore.get().contains(name)) throw DemoError("shader program \"" + name + "\" did not link");
    }
}

void initDemo() { initDemoReporting({}); }

void initDemoReporting(const StartupReport& report) {
    // Decoding needs nothing of the steps before the pictures, so it runs beside the audio step.
    std::optional<PictureDecoder> decoder;

    timedStep(report, "random tables", initNoiseTables);
    timedStep(report, "audio", [&] { openAudio([&] { decoder.emplace(decodedEntries()); }); });
    timedStep(report, "pictures", [&] { uploadPictures(*decoder, report); });
    timedStep(report, "cube texture", [&] {
        cubeTexVar.fill(uploadCubeFaces(*decoder));
        decoder.reset();
    });
    timedStep(report, "cube mesh", loadCubeMesh);

    const PixelSize<std::int32_t> fitted = fittedSize<std::int32_t>();
    std::printf("window resolution = (%d,%d)\n", fitted.px_width, fitted.px_height);

    timedStep(report, "post-processing resources", [&] {
        postTextureAVar.fill(newEmptyTexture(fitted.px_width, fitted.px_height, 4));
        postTextureBVar.fill(newEmptyTexture(fitted.px_width, fitted.px_height, 4));
        postTexturesVar.fill({postTextureAVar.get(), postTextureBVar.get()});
        initDeformTexture(fittedSize<std::int32_t>().px_height);
        noiseTextureVar.fill(newNoiseTexture());
        postFramebufferVar.fill(newName(glGenFramebuffersEXT));
        const GLuint depth = newName(glGenRenderbuffersEXT);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, fitted.px_width, fitted.px_height);
        postDepthBufferVar.fill(depth);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, postFramebufferVar.get());
        clearThroughFramebuffer(postTextureAVar.get());
        clearThroughFramebuffer(postTextureBVar.get());
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    });

    timedStep(report, "shaders", [] { loadShaderPrograms(shaderTable); });
    std::puts("shaders linked ok");
    // Every entry is read: only the directory of the pack stays for the run.
    verifiedPackBytes.set({});

    timedStep(report, "vertical sync", setSwapInterval);
    std::fflush(stdout);
    timedStep(report, "music", [] { musicPlay(); });
}
