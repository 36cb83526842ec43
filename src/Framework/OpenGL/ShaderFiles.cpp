// Shader sources from the packed data file.
#include "Framework/OpenGL/ShaderFiles.h"

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/OpenGL/Shader.h"

namespace {

// Reads name + extension for every name, in order; the map keeps the text read last for a name.
ShaderSources readSources(const std::vector<std::string>& names, const char* extension) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const std::string& name : names) texts.push_back(readShaderFile(name + extension));
    ShaderSources sources;
    for (std::size_t k = 0; k < names.size(); ++k) sources.insert_or_assign(names[k], std::move(texts[k]));
    return sources;
}

}  // namespace

std::string readShaderFile(const std::string& fileName) { return readPackedString(joinPath("Shaders", fileName)); }

void loadShaderFiles(const std::vector<std::string>& vertexNames, const std::vector<std::string>& fragmentNames) {
    ShaderSources vertexSources = readSources(vertexNames, ".vsh");
    ShaderSources fragmentSources = readSources(fragmentNames, ".fsh");
    compileShaders(vertexSources, fragmentSources);
}

void loadVertexShaderFiles(const std::vector<std::string>& vertexNames) {
    compileShaders(readSources(vertexNames, ".vsh"), {});
}

void loadFragmentShaderFiles(const std::vector<std::string>& fragmentNames) {
    compileShaders({}, readSources(fragmentNames, ".fsh"));
}
