// Procedural flat meshes. Every stored angle, coordinate and constant is a float; within one
// formula the arithmetic runs in double and is rounded to float once.
#include "Mesh/Mesh1/Shapes.h"

#include "base/MathConstants.h"

#include <cmath>
#include <limits>

namespace {

// The tips of the built-in star sit half a step (pi / 5) past the inner points.
constexpr float starTipOffset = 0.62831855f;

// Rounds a double result to float: the one rounding each formula gets.
float f32(double x) { return static_cast<float>(x); }

std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken in unsigned 32-bit arithmetic, which wraps instead of overflowing.
    // Converting back gives the two's-complement value, so 2147483647 + 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A fan around vertex 0 over the rim vertices 1 .. count, closing with (0, count, 1).
MeshArray<Triangle> fanTriangles(std::int32_t count) {
    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // For count 4 the fan is (0,1,2), (0,2,3), (0,3,4), (0,4,1); the modulo changes only the
        // last triple. Callers pass a positive count.
        triangles.push_back(Triangle{0, i % count + 1, (i + 1) % count + 1});
    }
    return MeshArray<Triangle>(std::move(triangles));
}

Mesh2 centreOnly() { return newMesh2(MeshArray<Vec2>{Vec2{0.0f, 0.0f}}, MeshArray<Triangle>{}); }

Vec2 scaled(float s, const Vec2& p) { return Vec2{s * p.x, s * p.y}; }

}  // namespace

std::vector<float> ringAngles(std::int32_t n) {
    std::vector<float> angles;
    if (n <= 0) return angles;
    angles.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        // k and n are made floats first, then k * 2 * pi / n is taken in double and rounded once.
        // n = 4 gives 0, pi/2, pi and 3pi/2 as floats.
        angles.push_back(f32(static_cast<double>(static_cast<float>(k)) * 2.0 * static_cast<double>(pi) /
                             static_cast<double>(static_cast<float>(n))));
    }
    return angles;
}

std::vector<Vec2> starRing(std::int32_t n, float r) {
    std::vector<Vec2> points;
    for (const float a : ringAngles(n)) {
        points.push_back(Vec2{f32(std::cos(static_cast<double>(a)) * r), f32(std::sin(static_cast<double>(a)) * r)});
    }
    return points;
}

std::vector<Vec2> starRingOffset(std::int32_t n, float r, float o) {
    std::vector<Vec2> points;
    for (const float a : ringAngles(n)) {
        const double turned = static_cast<double>(a) + static_cast<double>(o);
        points.push_back(Vec2{f32(std::cos(turned) * r), f32(std::sin(turned) * r)});
    }
    return points;
}

std::vector<Vec2> starRingShifted(std::int32_t n, float r, float t) {
    // An empty ring has no step to turn by.
    if (n <= 0) return {};
    // With t = 0.5 and n = 5 the ring turns by pi / 5, half a step.
    const float offset =
        f32(static_cast<double>(t) * 2.0 * static_cast<double>(pi) / static_cast<double>(static_cast<float>(n)));
    return starRingOffset(n, r, offset);
}

float starInnerRadius() { return f32(1.0 / ((std::sqrt(5.0) + 1.0) / 2.0 + 1.0)); }

const MeshArray<Vec2>& starMeshVertices() {
    // Built once, on the first call, and then shared by reference. Index 0 is the centre, 1 to 5
    // are the inner points and 6 to 10 are the tips.
    static const MeshArray<Vec2> vertices = [] {
        std::vector<Vec2> points{Vec2{0.0f, 0.0f}};
        for (const Vec2& p : starRing(5, starInnerRadius())) points.push_back(p);
        for (const Vec2& p : starRingOffset(5, 1.0f, starTipOffset)) points.push_back(p);
        return MeshArray<Vec2>(std::move(points));
    }();
    return vertices;
}

const MeshArray<Triangle>& starMeshTriangles() {
    static const MeshArray<Triangle> triangles = [] {
        std::vector<Triangle> fan;
        for (std::int32_t k = 1; k <= 5; ++k) fan.push_back(Triangle{0, k, k % 5 + 1});
        // Spike k runs from inner point k over tip k + 5 to the next inner point, so k = 5 gives
        // (5,10,1).
        for (std::int32_t k = 1; k <= 5; ++k) fan.push_back(Triangle{k, k + 5, k % 5 + 1});
        return MeshArray<Triangle>(std::move(fan));
    }();
    return triangles;
}

const Mesh2& starMesh() {
    static const Mesh2 mesh = newMesh2(starMeshVertices(), starMeshTriangles());
    return mesh;
}

Mesh2 scaledStarMesh(float s) {
    // Scaling moves no index, so mapVertices keeps the star's edge table without rebuilding it.
    return mapVertices([s](const Vec2& p) { return scaled(s, p); }, starMesh());
}

Mesh2 polygonMesh(std::int32_t n, float r) {
    // The fan takes its indices modulo n: without a rim there is nothing to close.
    if (n <= 0) return centreOnly();
    std::vector<Vec2> points{Vec2{0.0f, 0.0f}};
    for (const Vec2& p : starRing(n, r)) points.push_back(p);
    return newMesh2(MeshArray<Vec2>(std::move(points)), fanTriangles(n));
}

Mesh2 starMeshGenerator(std::int32_t n, float angle, std::int32_t k) {
    // Negative counts would make a positive product of two meaningless ones: centre alone too.
    if (n <= 0 || k <= 0) return centreOnly();
    // The product is taken in 64 bits so that a count too large for 32 bits is caught before
    // narrowing. The centre adds one more vertex, which the index range must still hold.
    const std::int64_t wideCount = static_cast<std::int64_t>(n) * k;
    if (wideCount >= std::numeric_limits<std::int32_t>::max()) {
        std::string report = "starMeshGenerator: ";
        report += std::to_string(n);
        report += " arms of ";
        report += std::to_string(k);
        report += " points exceed the index range";
        unrecoverableFailure(report);
    }
    const auto count = static_cast<std::int32_t>(wideCount);
    // Each arm is an arc of radius radius whose circle centre lies centre along the arm's axis.
    // Example with n = 4 and angle = 0: step = pi/2, sweep = 3pi/2, ratio = sin(pi/4) ≈ 0.7071,
    // radius ≈ 0.5858 and centre ≈ 0.8284. The arc's ends at theta = ±3pi/4 are then (0.4142,
    // ±0.4142), half a step off the axis.
    const float step = f32(static_cast<double>(twoPi) / static_cast<double>(static_cast<float>(n)));
    const float sweep = f32(static_cast<double>(pi) + step - 2.0 * angle);
    const float ratio = f32(std::sin(0.5 * step) / std::sin(static_cast<double>(halfPi) - static_cast<double>(angle)));
    const float radius = f32(1.0 / (1.0 + ratio));
    const float centre = f32(static_cast<double>(radius) / ratio);

    std::vector<Vec2> arm;
    arm.reserve(static_cast<std::size_t>(k));
    // t runs over j / k for j < k, so the arc's end at t = 1 is left out. That point is the first
    // point of the next arm, which is turned by one step.
    for (std::int32_t j = 0; j < k; ++j) {
        const float t = f32(static_cast<double>(static_cast<float>(j)) / static_cast<double>(static_cast<float>(k)));
        const float theta = f32((static_cast<double>(t) - 0.5) * sweep);
        arm.push_back(Vec2{f32(radius * std::cos(static_cast<double>(theta)) + centre),
                           f32(radius * std::sin(static_cast<double>(theta)))});
    }
    std::vector<Vec2> points{Vec2{0.0f, 0.0f}};
    points.reserve(static_cast<std::size_t>(count) + 1);
    for (std::int32_t a = 0; a < n; ++a) {
        // The angle is rounded to float, like every stored angle, before cos and sin are taken in
        // double.
        const double phi =
            static_cast<double>(f32(static_cast<double>(step) * static_cast<double>(static_cast<float>(a))));
        const double c = std::cos(phi);
        const double s = std::sin(phi);
        for (const Vec2& p : arm) {
            // Turns the arm point by phi; point j of arm a becomes vertex 1 + a * k + j.
            points.push_back(Vec2{f32(p.x * c - p.y * s), f32(p.x * s + p.y * c)});
        }
    }
    return newMesh2(MeshArray<Vec2>(std::move(points)), fanTriangles(count));
}

Mesh2 scaledStarMeshGenerator(float s, std::int32_t n, float angle, std::int32_t k) {
    return mapVertices([s](const Vec2& p) { return scaled(s, p); }, starMeshGenerator(n, angle, k));
}

std::int32_t addMod(std::int32_t a, std::int32_t n, std::int32_t x) {
    const std::int32_t sum = wrappingAdd(a, x);
    // Both checks run before %, which would be undefined for a zero modulus or for the smallest
    // value modulo -1.
    if (n == 0) unrecoverableFailure("divide by zero");
    if (n == -1 && sum == std::numeric_limits<std::int32_t>::min()) unrecoverableFailure("arithmetic overflow");
    const std::int32_t r = sum % n;
    // % truncates toward zero, so a remainder whose sign differs from n's is moved by n. a = -3, x
    // = 1 and n = 5 give sum -2, r = -2 and result 3; n = -5 with sum 2 gives -3.
    return (r != 0 && ((r < 0) != (n < 0))) ? r + n : r;
}

std::vector<std::int32_t> shiftIndices(std::int32_t a, std::int32_t n, const std::vector<std::int32_t>& xs) {
    std::vector<std::int32_t> shifted;
    shifted.reserve(xs.size());
    for (const std::int32_t x : xs) shifted.push_back(addMod(a, n, x));
    return shifted;
}

std::vector<std::int32_t> ringIndices(std::int32_t a, std::int32_t n, std::int32_t c,
                                      const std::vector<std::int32_t>& xs) {
    std::vector<std::int32_t> indices;
    indices.reserve(xs.size());
    // The arguments are swapped, so addMod(x, n, a) yields (x + a) mod n, and c is then added with
    // wrapping. a = 1, n = 5, c = 6 and x = 4 give 6 + 0 = 6.
    for (const std::int32_t x : xs) indices.push_back(wrappingAdd(c, addMod(x, n, a)));
    return indices;
}
