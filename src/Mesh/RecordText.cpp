// Record notation shared by the flat, spatial and indexed mesh text forms.
#include "Mesh/RecordText.h"

void writeFloat(std::ostream& out, float x) {
    out.precision(9);
    out << x;
}

void writeVec(std::ostream& out, const Vec2& v) {
    out << "(";
    writeFloat(out, v.x);
    out << ",";
    writeFloat(out, v.y);
    out << ")";
}

void writeVec(std::ostream& out, const Vec3& v) {
    out << "(";
    writeFloat(out, v.x);
    out << ",";
    writeFloat(out, v.y);
    out << ",";
    writeFloat(out, v.z);
    out << ")";
}

void writeTriangle(std::ostream& out, const Triangle& t) { out << "(" << t[0] << "," << t[1] << "," << t[2] << ")"; }
