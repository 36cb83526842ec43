// Reads the GLSL sources of the production's shaders from the packed data file ("Shaders/<name>.vsh"
// and "Shaders/<name>.fsh") and hands them to the shader store to compile.
#pragma once

#include <string>
#include <vector>

// Reads every vertex file, then every fragment file, in list order, and compiles them all
// (vertex shaders first, each kind in name order). A missing entry ends the run before anything
// is compiled; a name given twice is compiled once, with the text read last.
void loadShaderFiles(const std::vector<std::string>& vertexNames, const std::vector<std::string>& fragmentNames);
// loadShaderFiles for vertex shaders only.
void loadVertexShaderFiles(const std::vector<std::string>& vertexNames);
// loadShaderFiles for fragment shaders only.
void loadFragmentShaderFiles(const std::vector<std::string>& fragmentNames);
// The payload of the entry "Shaders" joined with fileName (extension included), byte for byte.
std::string readShaderFile(const std::string& fileName);
