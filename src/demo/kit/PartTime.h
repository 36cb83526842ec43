// The part time every scheduled part draws from: the beat minus 16 with its whole and fractional
// phases over one, two, four and eight beats.
#pragma once

#include <cstdint>

// The value the timeline hands the scheduled part each frame, made fresh from x.
struct PartTime {
    float pt_x;              // the part time: the beat minus 16
    std::int32_t pt_floor1;  // floor(x)
    std::int32_t pt_floor2;  // floor(x / 2)
    std::int32_t pt_floor4;  // floor(x / 4)
    std::int32_t pt_floor8;  // floor(x / 8)
    float pt_frac1;          // x - floor(x), in [0, 1)
    float pt_frac2;          // the phase within two beats
    float pt_frac4;          // the phase within four beats
    float pt_frac8;          // the phase within eight beats
};

// The PartTime of x: halves, quarters and eighths formed as x * 0.5, 0.25 and 0.125, floors
// towards minus infinity, so the fractional parts stay in [0, 1) for negative x too.
PartTime partTimeOf(float x);
