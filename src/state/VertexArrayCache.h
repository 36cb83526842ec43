// Named arrays of vector-and-matrix elements kept for the whole run: each array is one block of
// 48-byte elements, registered under its name with its element count.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Slot.h"
#include "state/Camera.h"

// One cached array: the address of its first element and how many elements it holds.
struct CachedVertexArray {
    std::byte* cva_address;
    std::size_t cva_count;
};

// Name -> cached array (empty at start-up).
extern Slot<std::map<std::string, CachedVertexArray>> vertexArrayCacheVar;

// The element's memory interface: 48 bytes, 4-byte alignment, read and written in place.
inline constexpr std::size_t elementSize() { return vec3Mat3Bytes; }
inline constexpr std::size_t elementAlignment() { return alignof(float); }
Vec3Mat3 readElement(const std::byte* address);
void writeElement(std::byte* address, const Vec3Mat3& value);
Vec3Mat3 readElementAt(const std::byte* address, std::size_t index);
void writeElementAt(std::byte* address, std::size_t index, const Vec3Mat3& value);
Vec3Mat3 readElementAtOffset(const std::byte* address, std::size_t offset);
void writeElementAtOffset(std::byte* address, std::size_t offset, const Vec3Mat3& value);

// Copies the elements into a new block and registers it under name, replacing (but keeping
// allocated) an earlier array of that name.
void cacheVertexArray(const std::string& name, std::span<const Vec3Mat3> elements);
// The array registered under name; a name never cached ends the run with a line naming it.
const CachedVertexArray& vertexArrayCacheEntry(const std::string& name);
// Element index of a cached array; an index past its count ends the run with a line.
Vec3Mat3 readCachedElement(const CachedVertexArray& array, std::size_t index);
