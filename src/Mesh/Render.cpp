// Vertex-array drawing: the record's own arrays go to GL as client memory, one draw per record.
#include "Mesh/Render.h"

#include "platform/GL.h"

void drawVertexArrays(const VertexArrays& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.vaVertices.get());
    glNormalPointer(GL_FLOAT, 0, mesh.vaNormals.get());
    if (mesh.vaUVCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.vaUVCoords.get());
    }
    glDrawArrays(GL_TRIANGLES, 0, mesh.vaVertexCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
