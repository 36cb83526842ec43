// Compiling, linking and the by-name look-ups of the shader program store.
#include "Framework/OpenGL/Shader.h"

#include <cstdio>

#include "base/Error.h"

// compileShaders fills the two shader stores and linkPrograms copies them before linking, so
// shaders must be compiled before the programs that use them are linked.
Slot<std::map<std::string, GLuint>> vertexShaderStore("vertexShaderStore", {});
Slot<std::map<std::string, GLuint>> fragmentShaderStore("fragmentShaderStore", {});
Slot<std::map<std::string, ProgramEntry>> programStore("programStore", {});
// useProgramByName sets this even when the program is missing, so a name here does not prove a
// program is bound.
Slot<std::optional<std::string>> currentProgramVar("currentProgramVar", std::nullopt);

namespace {

// Text of every failed store lookup in this file, whether of a shader name, a program or a program
// object.
const char* const fromJustNothing = "Maybe.fromJust: Nothing";

void printText(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// "<what> \"name\":" on one line, then the GL info log and a line end.
void printFailure(const char* what, const std::string& name, const std::string& log) {
    // Example: what "link error @ shader program " and name "sky" print `link error @ shader
    // program "sky":`, then the log and a newline; each what string brings its own trailing space.
    printText(std::string(what) + "\"" + name + "\":\n" + log + "\n");
}

// The info log of a shader or program, through that kind's length query and log call.
template <typename GetLength, typename GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // A zero or negative length means there is no log, so getLog is never called and the text is
    // empty.
    if (length <= 0) return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    // Trims to the count GL reports as written, which leaves out the terminating null that the
    // length query counts; a negative count gives an empty log.
    log.resize(static_cast<std::size_t>(written < 0 ? 0 : written));
    return log;
}

// One phase of compileShaders: every object is created before the first compile.
void compilePhase(const ShaderSources& sources, GLenum kind, const char* failureLine,
                  Slot<std::map<std::string, GLuint>>& store) {
    // An empty source map creates no shader objects at all.
    if (sources.empty()) return;
    std::vector<GLuint> objects;
    objects.reserve(sources.size());
    // Every object is created before the loop; k then walks them in step with the map's ascending
    // name order, so object k belongs to the k-th name.
    for (std::size_t k = 0; k < sources.size(); ++k) objects.push_back(glCreateShader(kind));
    std::size_t k = 0;
    for (const auto& [name, text] : sources) {
        const GLuint shader = objects[k++];
        const GLchar* source = text.data();
        // The explicit length lets GL take the text as sized, with no need for a terminating null.
        const GLint length = static_cast<GLint>(text.size());
        glShaderSource(shader, 1, &source, &length);
        glCompileShader(shader);
        GLint status = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        if (status != 0) {
            // insert_or_assign means a name compiled again replaces the earlier object in the
            // store; a failed compile leaves the store as it was.
            store.getMut().insert_or_assign(name, shader);
        } else {
            printFailure(failureLine, name, infoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        }
    }
}

struct Reported {
    GLint r_size;
    GLenum r_type;
    std::string r_name;
};

// The attributes flag picks glGetActiveAttrib or glGetActiveUniform; indices run from 0 to count -
// 1 and results keep GL's order.
std::vector<Reported> activeList(GLuint program, GLenum countQuery, GLenum maxLengthQuery, bool attributes) {
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(program, countQuery, &count);
    glGetProgramiv(program, maxLengthQuery, &maxLength);
    std::vector<Reported> out;
    // One byte above the longest name, and at least 2, so a zero or missing maximum still yields a
    // usable buffer.
    std::string buffer(static_cast<std::size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        const GLsizei bufSize = static_cast<GLsizei>(buffer.size());
        if (attributes) {
            glGetActiveAttrib(program, static_cast<GLuint>(i), bufSize, &length, &size, &type, buffer.data());
        } else {
            glGetActiveUniform(program, static_cast<GLuint>(i), bufSize, &length, &size, &type, buffer.data());
        }
        // The name is cut to the reported length, not to the buffer's size.
        out.push_back({size, type, std::string(buffer.data(), static_cast<std::size_t>(length < 0 ? 0 : length))});
    }
    return out;
}

std::shared_ptr<const ActiveVariables> keyedVariables(GLuint program, const std::vector<Reported>& reported,
                                                      bool attributes) {
    auto vars = std::make_shared<ActiveVariables>();
    for (const Reported& r : reported) {
        // The location is asked with the reported name, so an array such as "w[0]" gets the
        // location of its first element.
        const GLint location = attributes ? glGetAttribLocation(program, r.r_name.c_str())
                                          : glGetUniformLocation(program, r.r_name.c_str());
        // Example: a size-8 "w[0]" is stored as "w[]", a size-1 "t" as "t"; when two reported
        // variables share a key, the later one wins.
        vars->insert_or_assign(activeVariableKey(r.r_size, r.r_name), ActiveVariable{r.r_size, r.r_type, location});
    }
    return vars;
}

GLuint storedShader(const std::map<std::string, GLuint>& store, const std::string& name) {
    const auto it = store.find(name);
    // Raised with the default failure kind, unlike deferredLookup and programObject, which pass
    // FailureKind::frame.
    if (it == store.end()) throw DemoError(fromJustNothing);
    return it->second;
}

void linkProgram(GLuint program, const std::string& name, const std::vector<std::string>& vertexNames,
                 const std::vector<std::string>& fragmentNames, const std::map<std::string, GLuint>& vertexShaders,
                 const std::map<std::string, GLuint>& fragmentShaders) {
    // Each name is looked up as it is attached, so a missing one throws after earlier shaders are
    // attached, before linking and before anything is stored.
    for (const std::string& v : vertexNames) glAttachShader(program, storedShader(vertexShaders, v));
    for (const std::string& f : fragmentNames) glAttachShader(program, storedShader(fragmentShaders, f));
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0) {
        printFailure("link error @ shader program ", name, infoLog(program, glGetProgramiv, glGetProgramInfoLog));
        // A program that fails to link is never stored, so getProgram later prints its not-found
        // line.
        return;
    }
    const std::vector<Reported> attributes =
        activeList(program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, true);
    const std::vector<Reported> uniforms = activeList(program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, false);
    // Variables are gathered once here; later lookups read these maps and never ask GL again.
    ProgramEntry entry{program, keyedVariables(program, attributes, true), keyedVariables(program, uniforms, false)};
    programStore.getMut().insert_or_assign(name, std::move(entry));
}

DeferredLocation deferredLookup(const std::string& program, const std::string& name, bool attribute) {
    // The program is looked up now, so a missing program fails at once; the variable itself is
    // looked up only when the location is evaluated.
    const std::optional<ProgramEntry> entry = getProgram(program);
    if (!entry) throw DemoError(fromJustNothing, FailureKind::frame);
    // The closure holds the shared map of link time, so it stays valid even if programStore later
    // replaces this program's entry.
    std::shared_ptr<const ActiveVariables> vars = attribute ? entry->pe_attributes : entry->pe_uniforms;
    return DeferredLocation([vars, program, name, attribute]() -> GLint {
        const auto it = vars->find(name);
        // The name must be in activeVariableKey form, so an array is found only as "name[]".
        if (it == vars->end()) {
            throw DemoError(std::string(attribute ? "vertex attribute '" : "uniform variable '") + name +
                            "' in program '" + program + "' not found!");
        }
        return it->second.av_location;
    });
}

}  // namespace

void compileShaders(const ShaderSources& vertexSources, const ShaderSources& fragmentSources) {
    compilePhase(vertexSources, GL_VERTEX_SHADER, "compile error @ vertex shader ", vertexShaderStore);
    compilePhase(fragmentSources, GL_FRAGMENT_SHADER, "compile error @ fragment shader ", fragmentShaderStore);
}

void linkPrograms(const ProgramTable& table) {
    std::vector<GLuint> objects;
    objects.reserve(table.size());
    // All program objects are created first, then matched by k to the table's names in ascending
    // order.
    for (std::size_t k = 0; k < table.size(); ++k) objects.push_back(glCreateProgram());
    // The shader maps are copied once, so every program in this call sees the same shaders.
    const std::map<std::string, GLuint> vertexShaders = vertexShaderStore.get();
    const std::map<std::string, GLuint> fragmentShaders = fragmentShaderStore.get();
    std::size_t k = 0;
    for (const auto& [name, shaders] : table) {
        linkProgram(objects[k++], name, shaders.first, shaders.second, vertexShaders, fragmentShaders);
    }
}

std::optional<ProgramEntry> getProgram(const std::string& name) {
    const auto& store = programStore.get();
    const auto it = store.find(name);
    // Hands back a copy of the entry; the attribute and uniform maps are shared, not duplicated.
    if (it != store.end()) return it->second;
    printText("shader program \"" + name + "\" not found!\n");
    return std::nullopt;
}

void useProgramByName(const std::string& name) {
    // The name is recorded before the lookup, so a missing program still becomes the current name
    // while program 0 is bound.
    currentProgramVar.set(name);
    const std::optional<ProgramEntry> entry = getProgram(name);
    glUseProgram(entry ? entry->pe_program : 0);
}

void useNoProgram() {
    currentProgramVar.set(std::nullopt);
    glUseProgram(0);
}

std::optional<std::string> currentProgramName() { return currentProgramVar.get(); }

DeferredLocation uniformLoc(const std::string& program, const std::string& uniform) {
    return deferredLookup(program, uniform, false);
}

DeferredLocation attribLoc(const std::string& program, const std::string& attribute) {
    return deferredLookup(program, attribute, true);
}

std::optional<GLuint> lookupProgramObject(const std::string& name) {
    const std::optional<ProgramEntry> entry = getProgram(name);
    if (!entry) return std::nullopt;
    return entry->pe_program;
}

GLuint programObject(const std::string& name) {
    const std::optional<GLuint> program = lookupProgramObject(name);
    if (!program) throw DemoError(fromJustNothing, FailureKind::frame);
    return *program;
}

std::string identifierPrefix(const std::string& name) {
    std::size_t n = 0;
    while (n < name.size()) {
        // The unsigned cast keeps bytes of 0x80 and above from comparing as negative; such bytes
        // end the prefix like any other non-identifier character.
        const unsigned char c = static_cast<unsigned char>(name[n]);
        const bool identifier = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!identifier) break;
        ++n;
    }
    // Example: "w[0]" stops at n = 1 and gives "w"; a name starting with "[" gives "".
    return name.substr(0, n);
}

std::string activeVariableKey(GLint size, const std::string& name) {
    // Example: size 3 with name "lights[0].pos" gives "lights[]"; size 1 keeps the name exactly as
    // reported.
    if (size == 1) return name;
    return identifierPrefix(name) + "[]";
}

namespace shader_detail {

// Evaluates the deferred location at once, so a missing program or attribute raises DemoError
// here, before any glVertexAttrib call.
GLuint attribIndex(const std::string& program, const std::string& attribute) {
    // A location of -1 becomes an index GL refuses, so the call changes nothing.
    return static_cast<GLuint>(attribLoc(program, attribute).value());
}

}  // namespace shader_detail

void setAttrib1f(const std::string& program, const std::string& attribute, GLfloat x) {
    glVertexAttrib1f(shader_detail::attribIndex(program, attribute), x);
}
void setAttrib2f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y) {
    glVertexAttrib2f(shader_detail::attribIndex(program, attribute), x, y);
}
void setAttrib3f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y, GLfloat z) {
    glVertexAttrib3f(shader_detail::attribIndex(program, attribute), x, y, z);
}
void setAttrib4f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    glVertexAttrib4f(shader_detail::attribIndex(program, attribute), x, y, z, w);
}
// Components go in x, y, z, w order, so each vector form sets the same attribute as the matching
// float call.
void setAttribVec2(const std::string& program, const std::string& attribute, const Vec2& v) {
    setAttrib2f(program, attribute, v.x, v.y);
}
void setAttribVec3(const std::string& program, const std::string& attribute, const Vec3& v) {
    setAttrib3f(program, attribute, v.x, v.y, v.z);
}
void setAttribVec4(const std::string& program, const std::string& attribute, const Vec4& v) {
    setAttrib4f(program, attribute, v.x, v.y, v.z, v.w);
}
