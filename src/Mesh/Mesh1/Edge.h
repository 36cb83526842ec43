// Edge tables of triangle meshes: every undirected edge once, in ascending vertex order, with the
// triangle on either side, built by one stable sort of the half-edges and one merging pass.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Mesh/Mesh1/Array.h"

// One undirected edge. edge_tri.first is the triangle that runs along it from the lower to the
// higher vertex index, edge_tri.second the one that runs back; absent on a boundary side.
struct Edge {
    std::pair<std::int32_t, std::int32_t> edge_vtx;  // lower index first in a built table
    std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>> edge_tri;
    bool operator==(const Edge&) const = default;
};

// The edge table: one record per distinct edge, indexed from 0, ascending by (lower, higher)
// vertex; an empty triangle array gives an empty table.
MeshArray<Edge> edgeTable(const MeshArray<Triangle>& triangles);

// The half-edges ab, bc, ca of every triangle in index order, each with (its triangle, absent).
std::vector<Edge> triangleEdges(const MeshArray<Triangle>& triangles);
// A half-edge with its lower index first: a descending (or degenerate) one is turned round and
// its two triangle members swapped.
Edge normEdge(const Edge& edge);
// The sort order of half-edges: (min, max) of their vertex pairs, lexicographically.
std::weak_ordering compareEdge(const Edge& a, const Edge& b);
// The two records of one edge joined, the ascending triangle first: defined only when one holds
// just a first member and the other just a second member.
std::optional<Edge> mergeEdge(const Edge& a, const Edge& b);
// One pass over sorted half-edges that joins neighbouring records of the same edge. Records that
// cannot be joined (an edge met a third time, or twice in one direction) stay separate entries.
std::vector<Edge> mergeEdgeRuns(const std::vector<Edge>& sorted);

// The text form: "Edge (a,b) (t1,t2)", an absent triangle written "-".
std::string showEdge(const Edge& edge);
