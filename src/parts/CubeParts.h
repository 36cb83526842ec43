// What the two cube parts share: the cube scene through a blur that is strongest at the start of every
// four-beat window, the goat flashes, and in the second part the nebula and a growing grade.
#pragma once

// The blur strength for the recorded floor a at frac(x/4): a + (1 - 1.5 frac)^1.3, at most 1.
float cubeBlurStrength(float a, float frac4);
// The blur direction for the recorded b at frac(x/8): b + 2 pi frac.
float cubeBlurDirection(float b, float frac8);
