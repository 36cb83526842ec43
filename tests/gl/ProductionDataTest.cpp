// The production's own data through the framework's loaders, as start-up uses it: every picture
// of the list into the texture cache, the cube map from the noise picture, and every shader
// program of the table compiled and linked without a single error line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "base/Error.h"
#include "demo/Tables.h"

namespace {

void useBuiltPack() {
    dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
    packDirectory.set(loadPack(std::string(BRIMVALE_BIN_DIR) + "/stuff.dat"));
}

TEST(ProductionData, EveryPictureLoadsIntoTheCacheAtItsOwnSize) {
    useBuiltPack();
    npotSupportedVar.set(true);
    textureCache.clearForTest();
    loadTexturesIntoCache(textureFiles);
    ASSERT_EQ(textureCache.get().size(), textureFiles.size());
    for (const std::string& name : textureFiles) {
        const Tex& tex = getTexture(name);
        const DecodedImage picture = loadPackedImage("Data/" + name);
        EXPECT_TRUE(glIsTexture(tex.tex_object)) << name;
        EXPECT_EQ(tex.tex_size.ts_width, picture.di_width) << name;
        EXPECT_EQ(tex.tex_size.ts_height, picture.di_height) << name;
    }
    const GLuint cube = loadCubeTexture(noiseCubeFaces);
    EXPECT_TRUE(glIsTexture(cube));
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    GLint faceWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &faceWidth);
    EXPECT_EQ(faceWidth, getTexture("noise_4516.jpg").tex_size.ts_width);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST(ProductionData, EveryShaderProgramCompilesAndLinksSilently) {
    useBuiltPack();
    // Compile and link errors are lines on standard output: capture it around the loading.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    std::string raised;
    try {
        loadShaderFiles(vertexShaderNames, fragmentShaderNames);
        linkPrograms(shaderTable);
    } catch (const DemoError& error) {
        raised = error.what();
    }
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(raised, "");
    for (const auto& [name, sources] : shaderTable) {
        EXPECT_TRUE(getProgram(name).has_value()) << name;
    }
    useNoProgram();
}

}  // namespace
