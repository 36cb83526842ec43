// The blocks are never released: a replaced array stays allocated, owned by the list below, so
// an address handed out earlier stays valid for the whole run.
#include "state/VertexArrayCache.h"

#include "base/Error.h"

// Each entry points into a block owned by the file-local block list, so replacing an entry never
// frees the memory it pointed to.
Slot<std::map<std::string, CachedVertexArray>> vertexArrayCacheVar("vertexArrayCacheVar", {});

namespace {

// Every block the cache ever allocated.
Slot<std::vector<std::unique_ptr<std::byte[]>>> vertexArrayBlocksVar("vertexArrayBlocksVar", {});

}  // namespace

Vec3Mat3 readElement(const std::byte* address) { return peekVec3Mat3(address); }
void writeElement(std::byte* address, const Vec3Mat3& value) { pokeVec3Mat3(address, value); }
Vec3Mat3 readElementAt(const std::byte* address, std::size_t index) {
    // The index counts whole elements: index 2 reads at address plus 96 bytes.
    return readElement(address + elementSize() * index);
}
void writeElementAt(std::byte* address, std::size_t index, const Vec3Mat3& value) {
    writeElement(address + elementSize() * index, value);
}
// Unlike readElementAt, the offset counts bytes, not elements.
Vec3Mat3 readElementAtOffset(const std::byte* address, std::size_t offset) { return readElement(address + offset); }
void writeElementAtOffset(std::byte* address, std::size_t offset, const Vec3Mat3& value) {
    writeElement(address + offset, value);
}

void cacheVertexArray(const std::string& name, std::span<const Vec3Mat3> elements) {
    auto block = std::make_unique<std::byte[]>(elementSize() * elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) writeElementAt(block.get(), i, elements[i]);
    // The entry takes the address before the block is moved into the list, since the moved-from
    // pointer would then be null.
    const CachedVertexArray entry{block.get(), elements.size()};
    vertexArrayBlocksVar.getMut().push_back(std::move(block));
    // insert_or_assign replaces an earlier entry of the same name; the earlier block stays in the
    // list.
    vertexArrayCacheVar.getMut().insert_or_assign(name, entry);
}

const CachedVertexArray& vertexArrayCacheEntry(const std::string& name) {
    const auto& cache = vertexArrayCacheVar.get();
    const auto found = cache.find(name);
    if (found == cache.end()) unrecoverableFailure("vertex-array cache: no array named \"" + name + "\"");
    return found->second;
}

Vec3Mat3 readCachedElement(const CachedVertexArray& array, std::size_t index) {
    // Valid indices run from 0 to count minus 1: for a count of 3, index 3 ends the run.
    if (index >= array.cva_count)
        unrecoverableFailure("vertex-array cache: element " + std::to_string(index) + " of an array of " +
                             std::to_string(array.cva_count));
    return readElementAt(array.cva_address, index);
}
