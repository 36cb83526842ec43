// The grid part.
#include "parts/Grid.h"

#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Postprocess/Postprocess.h"
#include "kit/Helpers.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"
#include "parts/BusGrid.h"
#include "parts/BuszSutikLayer.h"
#include "platform/GL.h"

std::optional<float> gridFlash(float x) {
    if (!(x >= 128.0f && x < 132.0f)) return std::nullopt;
    const float v = 1.0f - (x - 128.0f) / 3.5f;
    return v >= 0.0f ? v * (0.999f * v) : 0.0f;
}

void partGrid(const PartTime& p) {
    // Small captures keep the pass list off the heap (see partAtlas).
    const PartTime* time = &p;
    const float x = p.pt_x;
    renderWithPostprocess({NormalRender{[time] {
                               glClear(colorDepthClear);
                               buszSutikLayer(*time);
                           }},
                           PostProcess{[x] { randomVideofilter(x, 0.4f, 2.0f); }},
                           PostProcessPrime{[time] { recordedBlurAt(time->pt_clock, time->pt_x); }}});
    // The grid is drawn after the post-processing, in the 2-D frame with no program, so neither
    // the filter nor the blur reaches it.
    projection2D();
    useNoProgram();
    busGrid(p);
    defaultDrawState();
    // The flash goes on last, over the grid.
    if (const std::optional<float> flash = gridFlash(x)) whiteOverlay(*flash);
}
