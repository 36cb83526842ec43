// Test support shared by the test programs: a whole file as text, for what programs print into
// files and for sources the tests compile.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The file's bytes as they stand; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a shader file of the source tree (data/Shaders/<name>).
inline std::string shaderFileText(const std::string& name) {
    return fileText(std::filesystem::path(BRIMVALE_SOURCE_DIR) / "data" / "Shaders" / name);
}
