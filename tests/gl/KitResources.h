// What the drawing kit needs of start-up, made in the harness's context from the built run data:
// the pack, the random tables, the shader programs, a few pictures, the noise texture and the
// video filter's lookup.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "GlHarness.h"
#include "demo/Tables.h"
#include "kit/VideoFilter.h"
#include "state/GlobalState.h"

namespace kittest {

// A picture the tests add to the cache: 2 x 2 texels, top row first (red, green over blue, white).
inline constexpr const char* quadrantPicture = "kit_quadrants.png";

inline GLuint quadrantTexture() {
    return glharness::rgbaTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

// Makes whatever of it is missing, so other tests of the same program may empty the stores.
inline void prepareKitResources() {
    windowSizeVar.set({glharness::windowWidth, glharness::windowHeight});
    if (!packDirectory.isFilled() || !npotSupportedVar.isFilled() || noiseFloats() == nullptr) {
        dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
        packDirectory.set(loadPack(std::string(BRIMVALE_BIN_DIR) + "/stuff.dat"));
        npotSupportedVar.set(true);
        noiseGeneratorState.set(Ran2State{});
        initNoiseTables();
    }
    if (!programStore.isFilled() || programStore.get().count("misztikum") == 0) {
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        loadShaderFiles(vertexShaderNames, fragmentShaderNames);
        linkPrograms(shaderTable);
        testing::internal::GetCapturedStdout();
    }
    if (!textureCache.isFilled() || textureCache.get().count(quadrantPicture) == 0) {
        textureCache.clearForTest();
        loadTexturesIntoCache({"sok_busz.jpg", "Vendolin_szkroller2.jpg"});
        textureCache.getMut().insert_or_assign(quadrantPicture, Tex{quadrantTexture(), TexSize{2, 2}});
    }
    if (!noiseTextureVar.isFilled()) {
        noiseTextureVar.fill(newNoiseTexture());
    }
    if (!deformTextureVar.isFilled()) {
        deformScratchVar.set({});
        initDeformTexture(fittedSize<std::int32_t>().px_height);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace kittest
