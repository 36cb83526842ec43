// The text form of indexed meshes, texture mappings and geometry objects in record notation, and
// its reader: what is written reads back as an equal record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Mesh/IndexedMesh.h"

// "Mesh {meshVertices = array (0,n) [(0,(x,y,z)),...], meshFaces = ..., meshNormals = ...,
// meshUVCoords = Nothing}" (or "Just (MeshUV {...})"); floats with enough digits to read back.
std::string showMesh(const Mesh& mesh);
// "MeshUV {meshTVertices = array ..., meshTFaces = array ...}".
std::string showMeshUV(const MeshUV& uv);
// "GeomObject {geomObj_name = \"name\", geomObj_trafo = Mat4 (..) (..) (..) (..), geomObj_mesh = Mesh {..}}".
std::string showGeomObject(const GeomObject& object);

// The whole text as one record of that kind, blanks allowed between tokens; nothing when the text
// is not such a record, when an array's indices do not run from its lower to its upper bound one
// by one, or when anything follows the record.
std::optional<Mesh> readMesh(std::string_view text);
std::optional<MeshUV> readMeshUV(std::string_view text);
std::optional<GeomObject> readGeomObject(std::string_view text);
