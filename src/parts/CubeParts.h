// The two cube parts: the cube scene through a blur that is strongest at the start of every
// four-beat window, the goat flashes, and in the second part the nebula and a growing grade.
#pragma once

struct PartTime;

// The blur strength for the recorded floor a at frac(x/4): a + (1 - 1.5 frac)^1.3, at most 1.
float cubeBlurStrength(float a, float frac4);
// The blur direction for the recorded b at frac(x/8): b + 2 pi frac.
float cubeBlurDirection(float b, float frac8);

// Beats 80 to 112 of the timeline.
void partCube1(const PartTime& t);
// Beats 112 to 144 of the timeline.
void partCube2(const PartTime& t);
