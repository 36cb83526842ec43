// In-place position edits, release and interleaving of vertex arrays.
#include "Mesh/VertexArrayOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Error.h"

namespace {

// Rewrites position i with f(position i) for i = 0 .. n - 1.
template <typename F>
void mapPositions(const VertexArrays& arrays, F f) {
    // Positions are packed x, y, z triples, so p steps by 3 floats. The writes go through the
    // shared pointer, and every holder of the arrays sees them even though the record is const.
    float* p = arrays.vaVertices.get();
    for (std::int32_t i = 0; i < arrays.vaVertexCount; ++i, p += 3) {
        const Vec3 moved = f(Vec3{p[0], p[1], p[2]});
        p[0] = moved.x;
        p[1] = moved.y;
        p[2] = moved.z;
    }
}

}  // namespace

void rotateVertexArrays(float angle, const Vec3& axis, const VertexArrays& arrays) {
    const float inverseLength = 1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const Vec3 u{axis.x * inverseLength, axis.y * inverseLength, axis.z * inverseLength};
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mapPositions(arrays, [&](const Vec3& p) {
        // Rodrigues' rotation: p cos + (u × p) sin + u (u · p)(1 - cos). Example: a quarter turn
        // about (0, 1, 0) moves (1, 0, 0) to (0, 0, -1).
        const Vec3 cross{u.y * p.z - u.z * p.y, u.z * p.x - u.x * p.z, u.x * p.y - u.y * p.x};
        const float along = (u.x * p.x + u.y * p.y + u.z * p.z) * (1.0f - c);
        return Vec3{p.x * c + cross.x * s + u.x * along, p.y * c + cross.y * s + u.y * along,
                    p.z * c + cross.z * s + u.z * along};
    });
}

void scaleVertexArrays(float s, const VertexArrays& arrays) {
    mapPositions(arrays, [s](const Vec3& p) { return Vec3{s * p.x, s * p.y, s * p.z}; });
}

void translateVertexArrays(const Vec3& t, const VertexArrays& arrays) {
    mapPositions(arrays, [&t](const Vec3& p) { return Vec3{p.x + t.x, p.y + t.y, p.z + t.z}; });
}

void freeVertexArrays(VertexArrays& arrays) {
    arrays.vaVertices.reset();
    arrays.vaNormals.reset();
    // The count is zeroed along with the pointers, so the loops in mapPositions and
    // drawVertexArrays run no times on the emptied record.
    if (arrays.vaUVCoords) arrays.vaUVCoords.reset();
    arrays.vaVertexCount = 0;
}

InterleavedVertexArray interleaveVertexArrays(const std::vector<VertexArrays>& records) {
    // A negative count would move the following records' offsets back before the buffer's start:
    // such a record counts as empty.
    std::int64_t total = 0;
    // Summed in 64 bits so that many large 32-bit counts cannot wrap before the check below.
    for (const VertexArrays& record : records) total += std::max<std::int32_t>(record.vaVertexCount, 0);
    if (total > std::numeric_limits<std::int32_t>::max()) {
        std::string report = "interleaveVertexArrays: ";
        report += std::to_string(total);
        report += " vertices exceed a 32-bit count";
        unrecoverableFailure(report);
    }
    // Six floats per vertex; a total of 0 gives a zero-length allocation and a count of 0.
    std::shared_ptr<float[]> data(new float[static_cast<std::size_t>(total) * 6]);
    std::size_t offset = 0;
    for (const VertexArrays& record : records) {
        // offset keeps running across records, so each record's vertices follow the previous
        // record's.
        for (std::int32_t i = 0; i < record.vaVertexCount; ++i, ++offset) {
            float* out = &data[6 * offset];
            const float* normal = &record.vaNormals[3 * static_cast<std::size_t>(i)];
            const float* position = &record.vaVertices[3 * static_cast<std::size_t>(i)];
            // The normal comes first and the position second, matching GL_N3F_V3F and the offsets
            // renderVBO reads.
            out[0] = normal[0];
            out[1] = normal[1];
            out[2] = normal[2];
            out[3] = position[0];
            out[4] = position[1];
            out[5] = position[2];
        }
    }
    // The cast keeps the value, since the total was checked above to fit in 32 bits.
    return InterleavedVertexArray{data, static_cast<std::int32_t>(total)};
}
