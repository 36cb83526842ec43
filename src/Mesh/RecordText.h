// The pieces of record notation that the mesh text forms share: floats that read back as the same
// float, vectors, index triples and index-ranged arrays.
#pragma once

#include <cstdint>
#include <ostream>

#include "Mesh/Mesh1/Array.h"
#include "base/Vec.h"

// The float with nine significant digits, enough that the text reads back as the same float;
// leaves the stream's precision at 9.
void writeFloat(std::ostream& out, float x);
// "(x,y)".
void writeVec(std::ostream& out, const Vec2& v);
// "(x,y,z)".
void writeVec(std::ostream& out, const Vec3& v);
// "(a,b,c)".
void writeTriangle(std::ostream& out, const Triangle& t);

// "(a,b,...)", each item written by writeItem(out, item).
template <typename WriteItem, typename... Items>
void writeGroup(std::ostream& out, WriteItem writeItem, const Items&... items) {
    char separator = '(';
    ((out << separator, writeItem(out, items), separator = ','), ...);
    out << ")";
}

// "array (lo,hi) [(i,element),...]", each element written by writeElement(out, element).
template <typename T, typename WriteElement>
void writeArray(std::ostream& out, const MeshArray<T>& array, WriteElement writeElement) {
    out << "array (" << array.ma_lo << "," << array.upperBound() << ") [";
    std::int32_t index = array.ma_lo;
    for (const T& element : array) {
        if (index != array.ma_lo) out << ",";
        out << "(" << index << ",";
        writeElement(out, element);
        out << ")";
        ++index;
    }
    out << "]";
}
