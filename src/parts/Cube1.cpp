// The first cube part: the cube scene blurred hardest at the start of every four-beat window,
// with the goat flashing sharp on top of the blur.
#include "parts/Cube1.h"

#include "Postprocess/Postprocess.h"
#include "kit/Helpers.h"
#include "kit/Passes.h"
#include "kit/Quads.h"
#include "parts/CubeParts.h"
#include "parts/CubeScene.h"
#include "parts/GoatFlashes.h"
#include "parts/Recorded.h"
#include "platform/GL.h"

namespace {

struct Cube1Frame {
    const PartTime* cf_time;
    float cf_strength;
    float cf_direction;
};

}  // namespace

void partCube1(const PartTime& p) {
    const auto [a, b] = requirePair(recordedValuesOf(p.pt_clock, "blur", std::array{0, 21}),
                                    "Pattern match failure in do expression at demo:1210:2-14");
    const Cube1Frame frame{&p, cubeBlurStrength(a, p.pt_frac4), cubeBlurDirection(b, p.pt_frac8)};
    const Cube1Frame* f = &frame;
    renderWithPostprocess({NormalRender{[f] {
                               glClear(colorClear);
                               cubeScene(*f->cf_time);
                           }},
                           PostProcessPrime{[f] { blur16Pass(f->cf_strength, f->cf_direction); }}});
    defaultDrawState();
    goatFlashes(p.pt_x, p.pt_frac1);
}
