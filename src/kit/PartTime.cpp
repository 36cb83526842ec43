// The part time's members, all from one float x.
#include "kit/PartTime.h"

#include "Framework/Misc.h"

namespace {

// A float floor as the 32-bit integer the parts index with.
std::int32_t floor32(float y) { return static_cast<std::int32_t>(ifloor(y)); }

}  // namespace

PartTime partTimeOf(float x, const MusicClock& clock) {
    const float half = x * 0.5f;
    const float quarter = x * 0.25f;
    const float eighth = x * 0.125f;
    return PartTime{x,       floor32(x), floor32(half), floor32(quarter), floor32(eighth),
                    frac(x), frac(half), frac(quarter), frac(eighth),     clock};
}

PartTime partTimeOf(const MusicClock& clock) { return partTimeOf(clock.mc_partX, clock); }
