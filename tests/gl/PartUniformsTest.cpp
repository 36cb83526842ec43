// The shader passes the intro, atlas and grid parts run each frame write these uniforms; every one
// must be active in the production's linked program, or the write would end the run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "GlHarness.h"
#include "demo/Tables.h"

TEST(PartUniforms, EveryUniformTheFirstHalfSetsIsActive) {
    dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
    packDirectory.set(loadPack(std::string(BRIMVALE_BIN_DIR) + "/stuff.dat"));
    loadShaderFiles(vertexShaderNames, fragmentShaderNames);
    linkPrograms(shaderTable);
    // The caption's background (blur and inverted copy), the atlas and grid parts' recorded blur,
    // and the grid part's video filter with its lookup texture.
    const std::vector<std::pair<std::string, std::string>> uniforms{
        {"blur16", "tex"}, {"blur16", "dv"}, {"inv_copy", "tex"}, {"videofilter", "tex"}, {"videofilter", "deform"}};
    for (const auto& [program, uniform] : uniforms) {
        const std::optional<ProgramEntry> entry = getProgram(program);
        ASSERT_TRUE(entry.has_value()) << program;
        EXPECT_NE(glGetUniformLocation(entry->pe_program, uniform.c_str()), -1) << program << " " << uniform;
    }
    useNoProgram();
}
