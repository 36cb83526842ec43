// Edge tables: every undirected edge once, ascending, with the triangle that runs up along it
// first and the one that runs back second, for open fans, closed fans and odd input.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Mesh/Mesh1/Edge.h"

namespace {

constexpr std::optional<std::int32_t> none = std::nullopt;

Edge edge(std::int32_t a, std::int32_t b, std::optional<std::int32_t> up, std::optional<std::int32_t> down) {
    return Edge{{a, b}, {up, down}};
}

std::vector<std::string> texts(const MeshArray<Edge>& table) {
    std::vector<std::string> result;
    for (const Edge& e : table) result.push_back(showEdge(e));
    return result;
}

std::vector<std::string> texts(const std::vector<Edge>& edges) {
    std::vector<std::string> result;
    for (const Edge& e : edges) result.push_back(showEdge(e));
    return result;
}

struct EdgeCase {
    const char* name;
    MeshArray<Triangle> triangles;
    std::vector<Edge> expected;
};

TEST(EdgeTable, SmallMeshesGiveTheirTables) {
    const std::vector<EdgeCase> cases = {
        {"no triangle", {}, {}},
        {"one triangle", {{0, 1, 2}}, {edge(0, 1, 0, none), edge(0, 2, none, 0), edge(1, 2, 0, none)}},
        {"two triangles sharing (0, 2)",
         {{0, 1, 2}, {0, 2, 3}},
         {edge(0, 1, 0, none), edge(0, 2, 1, 0), edge(0, 3, none, 1), edge(1, 2, 0, none), edge(2, 3, 1, none)}},
        {"degenerate triangle", {{0, 0, 1}}, {edge(0, 0, none, 0), edge(0, 1, 0, 0)}},
        {"array starting at 5",
         MeshArray<Triangle>({{0, 1, 2}, {0, 2, 3}}, 5),
         {edge(0, 1, 5, none), edge(0, 2, 6, 5), edge(0, 3, none, 6), edge(1, 2, 5, none), edge(2, 3, 6, none)}},
    };
    for (const EdgeCase& c : cases) {
        const MeshArray<Edge> table = edgeTable(c.triangles);
        EXPECT_EQ(table.ma_lo, 0) << c.name;
        EXPECT_EQ(table.upperBound(), static_cast<std::int32_t>(c.expected.size()) - 1) << c.name;
        EXPECT_EQ(texts(table), texts(c.expected)) << c.name;
    }
}

TEST(EdgeTable, StarFanAndSpikes) {
    const MeshArray<Triangle> star = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 1},
                                      {1, 6, 2}, {2, 7, 3}, {3, 8, 4}, {4, 9, 5}, {5, 10, 1}};
    const std::vector<Edge> expected = {
        edge(0, 1, 0, 4),    edge(0, 2, 1, 0),    edge(0, 3, 2, 1),    edge(0, 4, 3, 2),     edge(0, 5, 4, 3),
        edge(1, 2, 0, 5),    edge(1, 5, 9, 4),    edge(1, 6, 5, none), edge(1, 10, none, 9), edge(2, 3, 1, 6),
        edge(2, 6, none, 5), edge(2, 7, 6, none), edge(3, 4, 2, 7),    edge(3, 7, none, 6),  edge(3, 8, 7, none),
        edge(4, 5, 3, 8),    edge(4, 8, none, 7), edge(4, 9, 8, none), edge(5, 9, none, 8),  edge(5, 10, 9, none),
    };
    EXPECT_EQ(texts(edgeTable(star)), texts(expected));
}

TEST(EdgeTable, ClosedFanOfEightyTriangles) {
    std::vector<Triangle> fan;
    for (std::int32_t i = 0; i <= 78; ++i) fan.push_back({0, i + 1, i + 2});
    fan.push_back({0, 80, 1});
    std::vector<Edge> expected = {edge(0, 1, 0, 79)};
    for (std::int32_t j = 2; j <= 80; ++j) expected.push_back(edge(0, j, j - 1, j - 2));
    // The closing rim edge (1, 80) sorts between (1, 2) and (2, 3).
    expected.push_back(edge(1, 2, 0, none));
    expected.push_back(edge(1, 80, none, 79));
    for (std::int32_t i = 1; i <= 78; ++i) expected.push_back(edge(i + 1, i + 2, i, none));
    const MeshArray<Edge> table = edgeTable(MeshArray<Triangle>(fan));
    EXPECT_EQ(table.size(), 160u);
    EXPECT_EQ(texts(table), texts(expected));
}

TEST(EdgeTable, StepsOrientSortAndJoin) {
    // Orientation swaps a descending half-edge's members; an ascending one is left alone.
    EXPECT_EQ(normEdge(edge(3, 1, 7, none)), edge(1, 3, none, 7));
    EXPECT_EQ(normEdge(edge(1, 3, 7, none)), edge(1, 3, 7, none));
    // The order ignores direction and adjacency.
    EXPECT_EQ(compareEdge(edge(2, 1, 0, none), edge(1, 2, none, 4)), std::weak_ordering::equivalent);
    EXPECT_EQ(compareEdge(edge(0, 9, 0, none), edge(1, 2, 0, none)), std::weak_ordering::less);
    // Joining keeps the ascending triangle first whichever record comes first.
    EXPECT_EQ(mergeEdge(edge(0, 2, 1, none), edge(0, 2, none, 0)), edge(0, 2, 1, 0));
    EXPECT_EQ(mergeEdge(edge(0, 2, none, 0), edge(0, 2, 1, none)), edge(0, 2, 1, 0));
    EXPECT_EQ(mergeEdge(edge(0, 2, 1, none), edge(0, 2, 3, none)), std::nullopt);
}

TEST(EdgeTable, EdgesBeyondAnOrientedSurfaceStaySeparate) {
    // (0, 1) is run upwards by triangles 0 and 1 and back by triangle 2: three half-edges of one
    // edge. No record is lost; the two that can be joined are.
    const MeshArray<Triangle> triangles = {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}};
    std::vector<std::string> pairsOf01;
    for (const Edge& e : edgeTable(triangles)) {
        if (e.edge_vtx == std::pair<std::int32_t, std::int32_t>{0, 1}) pairsOf01.push_back(showEdge(e));
    }
    EXPECT_EQ(pairsOf01, (std::vector<std::string>{"Edge (0,1) (0,-)", "Edge (0,1) (1,2)"}));
}

}  // namespace
