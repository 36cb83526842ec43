// Edge tables from triangle arrays: half-edges, orientation, a stable sort and the merging pass.
#include "Mesh/Mesh1/Edge.h"

#include <algorithm>
#include <sstream>

namespace {

// Writes a triangle index, or "-" when that side of the edge has no triangle.
void showTriangleSide(std::ostream& out, const std::optional<std::int32_t>& side) {
    if (side) {
        out << *side;
    } else {
        out << "-";
    }
}

}  // namespace

std::vector<Edge> triangleEdges(const MeshArray<Triangle>& triangles) {
    std::vector<Edge> halfEdges;
    halfEdges.reserve(3 * triangles.size());
    // Triangle numbers start at the array's lower bound, so they match the array's own indices.
    std::int32_t index = triangles.ma_lo;
    for (const Triangle& t : triangles) {
        const auto [a, b, c] = t;
        // Each half-edge follows the triangle's winding, so triangle (2,0,1) at index 5 gives
        // (2,0), (0,1) and (1,2), each with (5, absent).
        halfEdges.push_back(Edge{{a, b}, {index, std::nullopt}});
        halfEdges.push_back(Edge{{b, c}, {index, std::nullopt}});
        halfEdges.push_back(Edge{{c, a}, {index, std::nullopt}});
        ++index;
    }
    return halfEdges;
}

Edge normEdge(const Edge& edge) {
    // Only a strictly ascending pair is kept as it is. Anything else is reversed and its triangle
    // moves to the second slot, so (3,1) with (5, absent) becomes (1,3) with (absent, 5).
    if (edge.edge_vtx.first < edge.edge_vtx.second) return edge;
    return Edge{{edge.edge_vtx.second, edge.edge_vtx.first}, {edge.edge_tri.second, edge.edge_tri.first}};
}

std::weak_ordering compareEdge(const Edge& a, const Edge& b) {
    // Triangle members are ignored, so all records of one edge compare equal whatever their sides;
    // that is why the ordering is weak.
    const auto key = [](const Edge& e) {
        return std::pair{std::min(e.edge_vtx.first, e.edge_vtx.second), std::max(e.edge_vtx.first, e.edge_vtx.second)};
    };
    return key(a) <=> key(b);
}

std::optional<Edge> mergeEdge(const Edge& a, const Edge& b) {
    const auto onlyFirst = [](const Edge& e) { return e.edge_tri.first && !e.edge_tri.second; };
    const auto onlySecond = [](const Edge& e) { return !e.edge_tri.first && e.edge_tri.second; };
    // The result keeps a's vertex pair: a = (1,3)(5,-) and b = (1,3)(-,7) give (1,3)(5,7), and the
    // swapped call gives the same.
    if (onlyFirst(a) && onlySecond(b)) return Edge{a.edge_vtx, {a.edge_tri.first, b.edge_tri.second}};
    if (onlySecond(a) && onlyFirst(b)) return Edge{a.edge_vtx, {b.edge_tri.first, a.edge_tri.second}};
    return std::nullopt;
}

std::vector<Edge> mergeEdgeRuns(const std::vector<Edge>& sorted) {
    std::vector<Edge> merged;
    merged.reserve(sorted.size());
    // Each record is tried only against the last output record, so the input must keep all records
    // of one edge together. A third record then meets an already full pair and is appended.
    for (const Edge& next : sorted) {
        if (!merged.empty() && merged.back().edge_vtx == next.edge_vtx) {
            if (const std::optional<Edge> joined = mergeEdge(merged.back(), next)) {
                merged.back() = *joined;
                continue;
            }
        }
        merged.push_back(next);
    }
    return merged;
}

MeshArray<Edge> edgeTable(const MeshArray<Triangle>& triangles) {
    std::vector<Edge> halfEdges = triangleEdges(triangles);
    for (Edge& e : halfEdges) e = normEdge(e);
    // The stable sort keeps records of one edge in triangle order, so the same triangle array
    // always gives the same table.
    std::stable_sort(halfEdges.begin(), halfEdges.end(),
                     [](const Edge& a, const Edge& b) { return compareEdge(a, b) < 0; });
    return MeshArray<Edge>(mergeEdgeRuns(halfEdges));
}

std::string showEdge(const Edge& edge) {
    std::ostringstream out;
    out << "Edge (" << edge.edge_vtx.first << "," << edge.edge_vtx.second << ") (";
    showTriangleSide(out, edge.edge_tri.first);
    out << ",";
    showTriangleSide(out, edge.edge_tri.second);
    out << ")";
    return out.str();
}
