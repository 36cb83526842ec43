// The finale: the shaking dinosaur grows and fades over eight beats, under a coloured noise layer
// and over a wash that both start white and die out after four beats.
#pragma once

#include "kit/PartTime.h"

// The strength of the noise layer and wash at frac(x/4) and frac(x/8): (1 - q)^2.5 while e < 0.5.
float finaleStrength(float frac4, float frac8);
// The dinosaur's opacity at frac(x/8): (1 - e)^5, 0 past the end.
float finaleDinoOpacity(float frac8);

// Beats 208 to 216 of the timeline; draws straight onto the screen.
void partFinale(const PartTime& t);
