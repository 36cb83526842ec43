// The object renderer's store: scene objects by name, each a GL array buffer of interleaved
// normals and positions that is released with the last copy of its record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Mesh/VertexArrayOps.h"
#include "base/Slot.h"
#include "platform/GL.h"

// One drawable object: its array buffer (24 bytes a vertex: normal, then position; every three
// vertices a triangle), the vertex count and the object's name.
struct VBO {
    std::shared_ptr<const GLuint> vbo_buffer;  // the buffer is deleted with the last holder
    std::int32_t vbo_count;
    std::string vbo_name;
};

// Object name -> object; created holding no object. Nothing in the production fills it.
extern Slot<std::map<std::string, VBO>> objectStoreVar;

// A new array buffer holding the interleaved vertices, as an object of that name. Needs a GL
// context; leaves array buffer 0 bound.
VBO makeVBO(const std::string& name, const InterleavedVertexArray& vertices);
// The GL name of the object's buffer (0 when it has none).
GLuint vboBufferName(const VBO& object);
// The object stored under the name; a missing name raises DemoError
// "object named \"<name>\" not found in da store".
VBO objectStoreEntry(const std::string& name);
