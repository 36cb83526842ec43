// The fixed 8:5 picture inside a window of any shape: the window-size slot, the fitted size and
// the viewport operations that put drawing on the fitted rectangle.
#pragma once

#include <cstdint>
#include <utility>

#include "base/Slot.h"

// A width and height in pixels, in the number type the caller asked for.
template <typename T>
struct PixelSize {
    T px_width;
    T px_height;
    bool operator==(const PixelSize&) const = default;
};
using WindowSize = PixelSize<std::int32_t>;

// A GL viewport or scissor box: lower-left corner and size, in pixels.
struct ViewportBox {
    std::int32_t vb_x;
    std::int32_t vb_y;
    std::int32_t vb_width;
    std::int32_t vb_height;
    bool operator==(const ViewportBox&) const = default;
};

// The window size in pixels: filled by runFramework before the window opens, replaced on every
// reshape; every reader runs inside the start-up action or a callback.
extern Slot<WindowSize> windowSizeVar;

// The largest 8:5 rectangle in whole pixels inside a window of the given size (ties of the
// rounding go to the even number; a window without area gives 0 x 0).
WindowSize fittedSizeOf(WindowSize window);
// The fitted rectangle of a window, centred: the odd leftover pixel goes to the right or top bar.
ViewportBox centredViewportOf(WindowSize window);

// The fitted size of the current window, converted to the caller's number type.
template <typename T = std::int32_t>
PixelSize<T> fittedSize() {
    const WindowSize fitted = fittedSizeOf(windowSizeVar.get());
    return {static_cast<T>(fitted.px_width), static_cast<T>(fitted.px_height)};
}
// The current window size, converted to the caller's number type.
template <typename T = std::int32_t>
PixelSize<T> windowSizeAs() {
    const WindowSize window = windowSizeVar.get();
    return {static_cast<T>(window.px_width), static_cast<T>(window.px_height)};
}
// 8/5 in the caller's floating-point type.
template <typename F>
constexpr F aspectRatioAs() {
    return F(8) / F(5);
}
// The fitted size in the integer type I together with 8/5 in the fractional type F.
template <typename I, typename F>
std::pair<PixelSize<I>, F> fittedSizeWithAspect() {
    return {fittedSize<I>(), aspectRatioAs<F>()};
}

// The window's height divided by its width, as a float (0.625 for an 8:5 window).
float windowAspect();

// Viewport on the fitted rectangle centred in a window of the given size (callers pass the
// current window size); the scissor test is disabled.
void setViewportCentered(WindowSize window);
// setViewportCentered with the current window size.
void resetViewport();
// Viewport on the fitted size at the origin, for off-screen targets of that size; scissor off.
void setViewportFitted();
// Viewport over the whole window; scissor off.
void setViewportFull();
// Viewport over the whole window with the scissor test cutting drawing to the centred fitted box.
void setScissorLetterbox();
