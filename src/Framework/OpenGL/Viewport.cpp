// The 8:5 fitting rule and the viewport operations built on the window-size slot.
#include "Framework/OpenGL/Viewport.h"

#include <cmath>

#include "Framework/OpenGL/Projection.h"
#include "platform/GL.h"

Slot<WindowSize> windowSizeVar("windowSize");

namespace {

// Round to the nearest whole number, ties to even (the rounding mode GL code runs under).
std::int32_t roundEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// Half of a leftover, rounded down (toward minus infinity, also for a negative leftover).
std::int32_t halfDown(std::int32_t leftover) { return leftover >= 0 ? leftover / 2 : -((1 - leftover) / 2); }

ViewportBox centredIn(WindowSize window, WindowSize fitted) {
    return {halfDown(window.px_width - fitted.px_width), halfDown(window.px_height - fitted.px_height), fitted.px_width,
            fitted.px_height};
}

void applyViewport(const ViewportBox& box) { glViewport(box.vb_x, box.vb_y, box.vb_width, box.vb_height); }

}  // namespace

WindowSize fittedSizeOf(WindowSize window) {
    const double width = window.px_width;
    const double height = window.px_height;
    const double ratio = width / height;
    if (ratio > aspectRatio) return {roundEven(height * aspectRatio), window.px_height};
    if (ratio == aspectRatio) return window;
    // Narrower than 8:5, or no area at all (the ratio is then 0 or not a number).
    return {window.px_width, roundEven(width / aspectRatio)};
}

ViewportBox centredViewportOf(WindowSize window) { return centredIn(window, fittedSizeOf(window)); }

void setViewportCentered(WindowSize window) {
    // The fitted size comes from the slot; the offsets from the size the caller passes.
    applyViewport(centredIn(window, fittedSize()));
    glDisable(GL_SCISSOR_TEST);
}

float windowAspect() {
    const WindowSize window = windowSizeVar.get();
    return static_cast<float>(window.px_height) / static_cast<float>(window.px_width);
}

void resetViewport() { setViewportCentered(windowSizeVar.get()); }

void setViewportFitted() {
    const WindowSize fitted = fittedSize();
    applyViewport({0, 0, fitted.px_width, fitted.px_height});
    glDisable(GL_SCISSOR_TEST);
}

void setViewportFull() {
    const WindowSize window = windowSizeVar.get();
    applyViewport({0, 0, window.px_width, window.px_height});
    glDisable(GL_SCISSOR_TEST);
}

void setScissorLetterbox() {
    const WindowSize window = windowSizeVar.get();
    applyViewport({0, 0, window.px_width, window.px_height});
    const ViewportBox box = centredViewportOf(window);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.vb_x, box.vb_y, box.vb_width, box.vb_height);
}
