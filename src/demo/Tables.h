// The production's compiled-in configuration: the shader program table and the shader name lists
// made from it, the pictures loaded at start-up, the cake cycles, the cube-map faces and the music.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Framework/OpenGL/Shader.h"
// The cake cycles tortaCycle and tortaCycleShort belong to these tables; their names live in
// the kit so that the parts below the driver read the same ones.
#include "kit/Cycles.h"

// Program name -> (vertex shader names, fragment shader names); iterated in ascending byte order.
// It is the table the shader store links from.
using ShaderTable = ProgramTable;

// One written row of the program table, before it becomes the map.
struct ShaderTableEntry {
    std::string_view ste_program;
    std::vector<std::string> ste_vertex;
    std::vector<std::string> ste_fragment;
};

// The row of a program that uses the vertex and fragment shader of its own name.
ShaderTableEntry shaderEntry(std::string_view program);
// Turns the written rows into the map; a program written twice keeps its last row.
ShaderTable makeShaderTable(const std::vector<ShaderTableEntry>& rows);
// The vertex shader names of every program in ascending program order, each name once (first
// occurrence kept).
std::vector<std::string> vertexNamesOf(const ShaderTable& table);
// The same for the fragment shader names.
std::vector<std::string> fragmentNamesOf(const ShaderTable& table);

// The 14 programs linked at start-up; each names one vertex and one fragment shader of its own name.
extern const ShaderTable shaderTable;
// Vertex shaders loaded from "Shaders/<name>.vsh", in ascending order.
extern const std::vector<std::string> vertexShaderNames;
// Fragment shaders loaded from "Shaders/<name>.fsh", in ascending order.
extern const std::vector<std::string> fragmentShaderNames;
// The 26 pictures loaded into the texture cache, in load order (names without "Data/").
extern const std::vector<std::string> textureFiles;
// Cube-map faces +X, -X, +Y, -Y, +Z, -Z; these names carry their "Data/" directory themselves.
extern const std::vector<std::string> noiseCubeFaces;
// The music file, joined to the data directory at start-up.
inline constexpr std::string_view musicFile = "zene.ogg";
