// Scene objects as GL array buffers, and the store that finds them by name.
#include "Mesh/ObjectStore.h"

#include "base/Error.h"

Slot<std::map<std::string, VBO>> objectStoreVar("objectStore", {});

VBO makeVBO(const std::string& name, const InterleavedVertexArray& vertices) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // The buffer lives exactly as long as some copy of the record holds it.
    std::shared_ptr<const GLuint> owner(new GLuint(buffer), [](const GLuint* b) {
        glDeleteBuffers(1, b);
        delete b;
    });
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto bytes = static_cast<GLsizeiptr>(vertices.ivaVertexCount) * 6 * static_cast<GLsizeiptr>(sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices.ivaData.get(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return VBO{owner, vertices.ivaVertexCount, name};
}

GLuint vboBufferName(const VBO& object) { return object.vbo_buffer ? *object.vbo_buffer : 0; }

VBO objectStoreEntry(const std::string& name) {
    const std::map<std::string, VBO>& store = objectStoreVar.get();
    const auto found = store.find(name);
    if (found == store.end()) {
        std::string message = "object named \"";
        message += name;
        message += "\" not found in da store";
        throw DemoError(message);
    }
    return found->second;
}
