// Fuzz target: arbitrary bytes as a ".vta" mesh file. The reader must either return records
// whose arrays hold exactly what their counts promise, or refuse the file with one MeshFileError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Mesh/VertexArrays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* handle = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (handle == nullptr) return 0;  // fmemopen refuses an empty buffer
    try {
        const std::vector<VertexArrays> records = readVertexArrays(handle, "fuzz.vta");
        for (const VertexArrays& record : records) {
            if (record.vaVertexCount < 0) std::abort();
            // Touch the last element of each array: ASan reports it if the counts lie.
            const std::size_t count = static_cast<std::size_t>(record.vaVertexCount);
            if (count > 0) {
                volatile float last = record.vaVertices[count * 3 - 1] + record.vaNormals[count * 3 - 1];
                if (record.vaUVCoords) last = last + record.vaUVCoords[count * 2 - 1];
                (void)last;
            }
        }
    } catch (const MeshFileError&) {
    }
    std::fclose(handle);
    return 0;
}
