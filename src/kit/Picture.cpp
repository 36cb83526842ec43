// The picture quad.
#include "kit/Picture.h"

#include <string>
#include "platform/GL.h"

#include "Framework/OpenGL/Texturing.h"

const Tex& pictureNamed(std::string_view name) {
    // Until the cache is filled, and on a miss in the scan, the lookup falls through to
    // getTexture.
    if (textureCache.isFilled()) {
        // 26 pictures: a scan of views costs less than the key string a map look-up would build.
        for (const auto& [key, picture] : textureCache.get()) {
            if (key == name) return picture;
        }
    }
    // The only std::string is built here, and only on the slow path.
    return getTexture(std::string(name));
}

void drawPicture(std::string_view name, float ou, float ov, float su, float sv, float cx, float cy, float hw,
                 float hh) {
    const Tex& picture = pictureNamed(name);
    // Example: ou = 0 and su = 1 give s from 0 to 1, the whole width. ou = 0.25 and su = 0.5 give
    // s from 0.5 to 1, the right half.
    const float s0 = 0.5f + (ou - su * 0.5f);
    const float s1 = 0.5f + (ou + su * 0.5f);
    const float t0 = 0.5f + (ov - sv * 0.5f);
    const float t1 = 0.5f + (ov + sv * 0.5f);
    glBindTexture(GL_TEXTURE_2D, picture.tex_object);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // The top edge (cy + hh) takes t0 and the bottom edge takes t1. For positive sv, the smaller t
    // therefore appears at the top.
    glTexCoord2f(s0, t0);
    glVertex2f(cx - hw, cy + hh);
    glTexCoord2f(s0, t1);
    glVertex2f(cx - hw, cy - hh);
    glTexCoord2f(s1, t1);
    glVertex2f(cx + hw, cy - hh);
    glTexCoord2f(s1, t0);
    glVertex2f(cx + hw, cy + hh);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void drawPicturePairs(std::string_view name, Vec2 offset, Vec2 size, Vec2 centre, Vec2 halfSize) {
    drawPicture(name, offset.x, offset.y, size.x, size.y, centre.x, centre.y, halfSize.x, halfSize.y);
}

void drawPictureFull(std::string_view name, Vec2 offset, Vec2 size) {
    drawPicturePairs(name, offset, size, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
}
