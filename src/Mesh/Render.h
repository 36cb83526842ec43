// Drawing of vertex-array meshes through GL client arrays.
#pragma once

#include "Mesh/VertexArrays.h"

// Draws the record's triangles with the caller's matrices, program, textures and colour. Leaves
// the vertex, normal and texture-coordinate client arrays disabled; needs array buffer 0 bound.
void drawVertexArrays(const VertexArrays& mesh);
