// The second cube part: the blurred cube scene with the nebula and the goat inside the chain,
// graded more and more towards the part's end, then darkened under the shaking title picture.
#include "parts/Cube2.h"

#include <algorithm>

#include "Postprocess/Postprocess.h"
#include "kit/Helpers.h"
#include "kit/Passes.h"
#include "kit/Quads.h"
#include "parts/CubeParts.h"
#include "parts/CubeScene.h"
#include "parts/GoatFlashes.h"
#include "parts/Nebula.h"
#include "parts/Recorded.h"
#include "platform/GL.h"

namespace {

struct Cube2Frame {
    const PartTime* cf_time;
    float cf_strength;
    float cf_direction;
    float cf_desat;
    float cf_dark;
};

}  // namespace

void partCube2(const PartTime& p) {
    const auto [a, b] = requirePair(recordedValuesOf(p.pt_clock, "blur", std::array{0, 21}),
                                    "Pattern match failure in do expression at demo:1235:2-14");
    const float e = gradeEnvelope(p.pt_x, p.pt_frac4);
    const Cube2Frame frame{&p, cubeBlurStrength(a, p.pt_frac4), cubeBlurDirection(b, p.pt_frac8),
                           std::min(0.75f * e, 1.0f), std::min(0.4f * e, 1.0f)};
    const Cube2Frame* f = &frame;
    renderWithPostprocess({NormalRender{[f] {
                               glClear(colorClear);
                               cubeScene(*f->cf_time);
                           }},
                           PostProcessPrime{[f] { blur16Pass(f->cf_strength, f->cf_direction); }}, NormalRender{[f] {
                               defaultDrawState();
                               nebulaLayer(*f->cf_time);
                               goatFlashes(f->cf_time->pt_x, f->cf_time->pt_frac1);
                           }},
                           PostProcess{[f] { hajnaliDesatPass(f->cf_desat, f->cf_dark); }}});
    nebulaTint(p);
}
