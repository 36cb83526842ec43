// The layers' two ways of putting texels on the screen.
#include "parts/PictureDraw.h"

#include "kit/Picture.h"
#include "platform/GL.h"

// Passes the quad's fields in their declared order.
void drawPictureQuad(std::string_view picture, const PictureQuad& quad) {
    drawPicture(picture, quad.pq_ou, quad.pq_ov, quad.pq_su, quad.pq_sv, quad.pq_cx, quad.pq_cy, quad.pq_hw,
                quad.pq_hh);
}

void drawTexturedCorners(const std::array<Vec2, 4>& texture, const std::array<Vec2, 4>& position) {
    glBegin(GL_QUADS);
    // Each glTexCoord2f must precede its glVertex2f, since a vertex takes the texture coordinate
    // current when it is issued.
    for (std::size_t i = 0; i < 4; ++i) {
        glTexCoord2f(texture[i].x, texture[i].y);
        glVertex2f(position[i].x, position[i].y);
    }
    glEnd();
}
