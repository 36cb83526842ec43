// Operations on loaded or built vertex arrays: turning, scaling and moving the positions in place,
// releasing the arrays, packing records into one interleaved normal-and-position array, and raw
// reads and writes of fixed-size values on a file handle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "Mesh/VertexArrays.h"
#include "base/Vec.h"

// Normals and positions of many vertices in one array, GL_N3F_V3F: per vertex the normal
// (x, y, z) then the position (x, y, z), 24 bytes, no gaps.
struct InterleavedVertexArray {
    std::shared_ptr<float[]> ivaData;  // ivaVertexCount x 6 floats
    std::int32_t ivaVertexCount = 0;
};

// Turns every position by angle (radians, right-handed) about the axis through the origin, in
// place for every holder of the arrays; normals and texture coordinates stay. A zero axis gives
// not-a-number positions.
void rotateVertexArrays(float angle, const Vec3& axis, const VertexArrays& arrays);
// Multiplies every position by s in place.
void scaleVertexArrays(float s, const VertexArrays& arrays);
// Adds t to every position in place.
void translateVertexArrays(const Vec3& t, const VertexArrays& arrays);
// Lets go of the record's positions, normals and (when present) texture coordinates; the record
// is left empty (count 0), so a later use draws nothing instead of reading freed memory.
void freeVertexArrays(VertexArrays& arrays);
// One interleaved array of every record in list order (texture coordinates are not carried).
// A record with a count of 0 or less adds nothing. Ends the run when the total exceeds 32 bits.
InterleavedVertexArray interleaveVertexArrays(const std::vector<VertexArrays>& records);

// The next sizeof(T) bytes of the handle as a T in the host's byte order; empty on a short read.
template <typename T>
requires std::is_trivially_copyable_v<T> std::optional<T> hGetRaw(std::FILE* handle) {
    T value;
    if (std::fread(&value, sizeof(T), 1, handle) != 1) return std::nullopt;
    return value;
}
// Writes the value's bytes in the host's order as one block; false when the write fell short.
template <typename T>
requires std::is_trivially_copyable_v<T>
bool hPutRaw(std::FILE* handle, const T& value) { return std::fwrite(&value, sizeof(T), 1, handle) == 1; }
