// Test support shared by the shape tests: every call a shape renderer makes through the emitter
// slot, recorded in order, and the calls a test expects to see.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "Postprocess/Lightmaps/Bands.h"

namespace shapecalls {

enum class CallKind { Begin, End, Colour, Colour4, Vertex, TexCoord };

// One emitted call: the mode of a glBegin, or up to four float arguments in their order.
struct Call {
    CallKind c_kind;
    GLenum c_mode;
    float c_x;
    float c_y;
    float c_z;
    float c_w;
    bool operator==(const Call&) const = default;
};

// The calls the recorder has seen since the last record().
inline std::vector<Call> recorded;

// An emitter that appends every call to `recorded`.
inline ShapeEmitter recorder() {
    return {[](GLenum mode) {
                recorded.push_back({CallKind::Begin, mode, 0, 0, 0, 0});
            },
            [] {
                recorded.push_back({CallKind::End, 0, 0, 0, 0, 0});
            },
            [](GLfloat r, GLfloat g, GLfloat b) {
                recorded.push_back({CallKind::Colour, 0, r, g, b, 0});
            },
            [](GLfloat x, GLfloat y) {
                recorded.push_back({CallKind::Vertex, 0, x, y, 0, 0});
            },
            [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
                recorded.push_back({CallKind::Colour4, 0, r, g, b, a});
            },
            [](GLfloat u, GLfloat v) {
                recorded.push_back({CallKind::TexCoord, 0, u, v, 0, 0});
            }};
}

inline Call begin(GLenum mode) { return {CallKind::Begin, mode, 0, 0, 0, 0}; }
inline Call end() { return {CallKind::End, 0, 0, 0, 0, 0}; }
inline Call colour(float r, float g, float b) { return {CallKind::Colour, 0, r, g, b, 0}; }
inline Call vertex(float x, float y) { return {CallKind::Vertex, 0, x, y, 0, 0}; }

// The calls draw makes (with the recorder in the emitter slot).
template <typename F>
std::vector<Call> record(F draw) {
    recorded.clear();
    draw();
    return recorded;
}

// The calls of one kind, in order.
inline std::vector<Call> only(const std::vector<Call>& calls, CallKind kind) {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [kind](const Call& c) { return c.c_kind == kind; });
    return out;
}

}  // namespace shapecalls
