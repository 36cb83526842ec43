// Record notation shared by the flat, spatial and indexed mesh text forms.
#include "Mesh/RecordText.h"

namespace {

void writeIndex(std::ostream& out, std::int32_t index) { out << index; }

}  // namespace

void writeFloat(std::ostream& out, float x) {
    out.precision(9);
    out << x;
}

void writeVec(std::ostream& out, const Vec2& v) { writeGroup(out, writeFloat, v.x, v.y); }

void writeVec(std::ostream& out, const Vec3& v) { writeGroup(out, writeFloat, v.x, v.y, v.z); }

void writeTriangle(std::ostream& out, const Triangle& t) { writeGroup(out, writeIndex, t[0], t[1], t[2]); }
