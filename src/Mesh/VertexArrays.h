// Triangle meshes as flat vertex arrays, and the ".vta" file that stores a list of them: a record
// count, then per record a texture-coordinate flag, a vertex count and the arrays, all little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Error.h"

// One non-indexed triangle mesh: vertices 3k, 3k+1, 3k+2 form triangle k. The arrays are shared
// between copies of the record and handed to GL as client arrays without copying.
struct VertexArrays {
    std::shared_ptr<float[]> vaVertices;  // vaVertexCount x (x, y, z)
    std::shared_ptr<float[]> vaNormals;   // vaVertexCount x (x, y, z)
    std::shared_ptr<float[]> vaUVCoords;  // vaVertexCount x (u, v); empty when the mesh has none
    std::int32_t vaVertexCount = 0;
};

// A mesh file that cannot be opened, read or written: a data-kind DemoError whose what() is one
// line naming the file.
using MeshFileError = DemoError;

// Reads "Data/" + name (relative to the working directory) and returns its records in file order.
// Only a regular file is opened: anything else is refused with a line saying what it is.
std::vector<VertexArrays> loadVertexArrays(std::string_view name);
// Reads the mesh file at `path` as loadVertexArrays does; errors name that path.
std::vector<VertexArrays> loadVertexArraysAt(const std::string& path);
// Reads a record count and that many records from an open binary handle; `source` names it in
// errors. Every count is checked against the bytes that actually arrive before it is trusted. A
// count of zero or less gives no records; a texture-coordinate flag other than 0 or 1 fails with
// "Mesh:(294,18)-(299,22)|case" once the record's positions and normals are read.
std::vector<VertexArrays> readVertexArrays(std::FILE* handle, std::string_view source);
// Writes the records in the same format; neither opens, flushes nor closes the handle.
void writeVertexArrays(std::FILE* handle, const std::vector<VertexArrays>& records, std::string_view target);
// The next 4 bytes as a little-endian 32-bit integer; empty when fewer than 4 bytes are left.
std::optional<std::int32_t> hGetInt32(std::FILE* handle);
// Writes a 32-bit integer as 4 little-endian bytes; false when the write fell short.
bool hPutInt32(std::FILE* handle, std::int32_t value);
