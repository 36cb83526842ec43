// Writing and reading the record notation of meshes and geometry objects.
#include "Mesh/MeshText.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "Mesh/RecordText.h"

namespace {

// ---- writing ----

void put(std::ostream& out, const Vec3& v) { writeVec(out, v); }
void put(std::ostream& out, const Triangle& t) { writeTriangle(out, t); }
void put(std::ostream& out, const FaceNormals& n) {
    // Writes "(face,(a,b,c))", the nesting that get for FaceNormals reads back.
    const auto& [a, b, c] = n.fn_corners;
    out << "(";
    writeVec(out, n.fn_face);
    out << ",";
    // The lambda fixes the Vec3 overload of writeVec, so a single function rather than an overload
    // set is passed on.
    const auto writeCorner = [](std::ostream& o, const Vec3& v) { writeVec(o, v); };
    writeGroup(out, writeCorner, a, b, c);
    out << ")";
}
template <typename T>
void put(std::ostream& out, const MeshArray<T>& array) {
    // Each element goes through the put overload for its type, so arrays of vectors, triangles and
    // face normals all share this template.
    writeArray(out, array, [](std::ostream& o, const T& element) { put(o, element); });
}
void put(std::ostream& out, const MeshUV& uv) {
    out << "MeshUV {meshTVertices = ";
    put(out, uv.meshTVertices);
    out << ", meshTFaces = ";
    put(out, uv.meshTFaces);
    out << "}";
}
void put(std::ostream& out, const Mesh& mesh) {
    out << "Mesh {meshVertices = ";
    put(out, mesh.meshVertices);
    out << ", meshFaces = ";
    put(out, mesh.meshFaces);
    out << ", meshNormals = ";
    put(out, mesh.meshNormals);
    out << ", meshUVCoords = ";
    // The optional texture mapping is written as "Just (...)" or "Nothing", the two forms that get
    // for Mesh accepts.
    if (mesh.meshUVCoords) {
        out << "Just (";
        put(out, *mesh.meshUVCoords);
        out << ")";
    } else {
        out << "Nothing";
    }
    out << "}";
}
void putString(std::ostream& out, const std::string& text) {
    out << '"';
    // A quote or a backslash gets a leading backslash. Any other byte outside printable ASCII
    // becomes a backslash, its decimal code and "\&", so a following digit cannot join the number:
    // byte 7 followed by '1' gives \7\&1.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte < 0x20 || byte > 0x7e) {
            out << '\\' << static_cast<int>(byte) << "\\&";
        } else {
            out << c;
        }
    }
    out << '"';
}

template <typename T>
std::string show(const T& value) {
    std::ostringstream out;
    // Nine significant digits are enough for a float to read back as the same value.
    out.precision(9);
    put(out, value);
    return out.str();
}

// ---- reading ----

class Reader {
public:
    // The reader keeps a view and a position, not a copy, so the text must outlive it.
    explicit Reader(std::string_view text) : r_text(text) {}

    bool literal(std::string_view word) {
        // Blanks before the word are consumed even when the word does not match; on a mismatch the
        // position stays after them.
        skipBlanks();
        if (r_text.substr(r_pos, word.size()) != word) return false;
        r_pos += word.size();
        return true;
    }
    bool atEnd() {
        skipBlanks();
        return r_pos == r_text.size();
    }
    // A float or an integer, as the type asks.
    template <typename Number>
    std::optional<Number> number() {
        skipBlanks();
        Number value = 0;
        const char* first = r_text.data() + r_pos;
        // from_chars accepts a leading minus but no plus sign, and it reports an out-of-range
        // integer as an error, so such input fails instead of wrapping.
        const auto [end, ec] = std::from_chars(first, r_text.data() + r_text.size(), value);
        if (ec != std::errc{}) return std::nullopt;
        r_pos += static_cast<std::size_t>(end - first);
        return value;
    }
    std::optional<std::string> string() {
        if (!literal("\"")) return std::nullopt;
        std::string text;
        while (r_pos < r_text.size() && r_text[r_pos] != '"') {
            char c = r_text[r_pos++];
            if (c == '\\') {
                if (r_pos >= r_text.size()) return std::nullopt;
                c = r_text[r_pos];
                if (c == '"' || c == '\\') {
                    ++r_pos;
                } else {
                    int code = 0;
                    const auto [end, ec] = std::from_chars(r_text.data() + r_pos, r_text.data() + r_text.size(), code);
                    if (ec != std::errc{} || code > 255) return std::nullopt;
                    r_pos = static_cast<std::size_t>(end - r_text.data());
                    if (r_text.substr(r_pos, 2) == "\\&") r_pos += 2;
                    c = static_cast<char>(code);
                }
            }
            text += c;
        }
        // Reaching the end without a closing quote fails.
        if (r_pos >= r_text.size()) return std::nullopt;
        ++r_pos;
        return text;
    }

private:
    void skipBlanks() {
        // Only space, newline and tab count as blanks.
        while (r_pos < r_text.size() && (r_text[r_pos] == ' ' || r_text[r_pos] == '\n' || r_text[r_pos] == '\t'))
            ++r_pos;
    }
    std::string_view r_text;
    std::size_t r_pos = 0;
};

template <typename Number>
bool getNumber(Reader& in, Number& x) {
    const auto v = in.number<Number>();
    // On failure x is left as it was.
    if (v) x = *v;
    return v.has_value();
}
bool get(Reader& in, float& x) { return getNumber(in, x); }
bool get(Reader& in, std::int32_t& x) { return getNumber(in, x); }
bool get(Reader& in, Vec3& v) {
    return in.literal("(") && get(in, v.x) && in.literal(",") && get(in, v.y) && in.literal(",") && get(in, v.z) &&
           in.literal(")");
}
bool get(Reader& in, Triangle& t) {
    return in.literal("(") && get(in, t[0]) && in.literal(",") && get(in, t[1]) && in.literal(",") && get(in, t[2]) &&
           in.literal(")");
}
bool get(Reader& in, FaceNormals& n) {
    return in.literal("(") && get(in, n.fn_face) && in.literal(",") && in.literal("(") && get(in, n.fn_corners[0]) &&
           in.literal(",") && get(in, n.fn_corners[1]) && in.literal(",") && get(in, n.fn_corners[2]) &&
           in.literal(")") && in.literal(")");
}
template <typename T>
bool get(Reader& in, MeshArray<T>& array) {
    // The form is "array (lo,hi) [(lo,e),(lo+1,e),...]". expected is 64-bit, so counting past the
    // largest 32-bit index cannot overflow.
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    if (!(in.literal("array") && in.literal("(") && get(in, lo) && in.literal(",") && get(in, hi) && in.literal(")") &&
          in.literal("["))) {
        return false;
    }
    std::vector<T> elements;
    std::int64_t expected = lo;
    if (!in.literal("]")) {
        do {
            std::int32_t index = 0;
            T element{};
            if (!(in.literal("(") && get(in, index) && in.literal(",") && get(in, element) && in.literal(")")))
                return false;
            // Indices must follow one by one from lo and never pass hi.
            if (index != expected || index > hi) return false;
            elements.push_back(element);
            ++expected;
        } while (in.literal(","));
        if (!in.literal("]")) return false;
    }
    // The count must end exactly at hi, unless the array is empty and hi is below lo. (0,2) with
    // two elements fails, while (5,2) with [] passes.
    if (expected != static_cast<std::int64_t>(hi) + 1 && !(elements.empty() && hi < lo)) return false;
    array = MeshArray<T>(std::move(elements), lo);
    return true;
}
bool get(Reader& in, MeshUV& uv) {
    return in.literal("MeshUV") && in.literal("{") && in.literal("meshTVertices") && in.literal("=") &&
           get(in, uv.meshTVertices) && in.literal(",") && in.literal("meshTFaces") && in.literal("=") &&
           get(in, uv.meshTFaces) && in.literal("}");
}
bool get(Reader& in, Mesh& mesh) {
    // The fields must come in this fixed order, with these exact names.
    if (!(in.literal("Mesh") && in.literal("{") && in.literal("meshVertices") && in.literal("=") &&
          get(in, mesh.meshVertices) && in.literal(",") && in.literal("meshFaces") && in.literal("=") &&
          get(in, mesh.meshFaces) && in.literal(",") && in.literal("meshNormals") && in.literal("=") &&
          get(in, mesh.meshNormals) && in.literal(",") && in.literal("meshUVCoords") && in.literal("="))) {
        return false;
    }
    if (in.literal("Nothing")) {
        mesh.meshUVCoords.reset();
    } else {
        MeshUV uv;
        if (!(in.literal("Just") && in.literal("(") && get(in, uv) && in.literal(")"))) return false;
        mesh.meshUVCoords = std::move(uv);
    }
    return in.literal("}");
}
bool get(Reader& in, Mat4& m) {
    if (!in.literal("Mat4")) return false;
    // Four row groups fill m.m row by row, each "(a b c d)" of blank-separated numbers with no
    // commas.
    for (auto& row : m.m) {
        if (!(in.literal("(") && get(in, row[0]) && get(in, row[1]) && get(in, row[2]) && get(in, row[3]) &&
              in.literal(")"))) {
            return false;
        }
    }
    return true;
}
bool get(Reader& in, GeomObject& object) {
    if (!(in.literal("GeomObject") && in.literal("{") && in.literal("geomObj_name") && in.literal("="))) return false;
    // The name is a quoted string using putString's escapes.
    const std::optional<std::string> name = in.string();
    if (!name) return false;
    object.geomObj_name = *name;
    return in.literal(",") && in.literal("geomObj_trafo") && in.literal("=") && get(in, object.geomObj_trafo) &&
           in.literal(",") && in.literal("geomObj_mesh") && in.literal("=") && get(in, object.geomObj_mesh) &&
           in.literal("}");
}

template <typename T>
std::optional<T> readWhole(std::string_view text) {
    Reader in(text);
    T value{};
    // The whole text must be used up, blanks aside; a partly filled value is dropped on failure.
    if (!get(in, value) || !in.atEnd()) return std::nullopt;
    return value;
}

}  // namespace

std::string showMesh(const Mesh& mesh) { return show(mesh); }

std::string showMeshUV(const MeshUV& uv) { return show(uv); }

std::string showGeomObject(const GeomObject& object) {
    std::ostringstream out;
    out.precision(9);
    out << "GeomObject {geomObj_name = ";
    putString(out, object.geomObj_name);
    // The transform is written by showMat4 and inserted as text between the name and the mesh.
    out << ", geomObj_trafo = " << showMat4(object.geomObj_trafo) << ", geomObj_mesh = ";
    put(out, object.geomObj_mesh);
    out << "}";
    return out.str();
}

std::optional<Mesh> readMesh(std::string_view text) { return readWhole<Mesh>(text); }

std::optional<MeshUV> readMeshUV(std::string_view text) { return readWhole<MeshUV>(text); }

std::optional<GeomObject> readGeomObject(std::string_view text) { return readWhole<GeomObject>(text); }
