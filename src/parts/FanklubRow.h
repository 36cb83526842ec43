// The first half of the intro: bands of the fan-club picture shown one growing group at a time,
// each breathing in size, the whole frame fading to black in the last beat. Also the picture
// band and the stacking of bands that the caption strips use.
#pragma once

#include "kit/PartTime.h"

#include <span>

#include "parts/PartMath.h"

// Spacing of the fan-club row's slots, 0.2 * sqrt(1.3) in single precision.
float fanklubSpacing();

// The texture window offset ov of band k of a picture cut into eight: band 0 is the top eighth.
float bandOffset(int band);
// Centre y of slot i (1 = top) of a stack of `count` slots `spacing` apart, centred on y = 0.
float slotCentre(int count, int slot, float spacing);

// The step of the row at part time x: floor(x + 16) with the sum in single precision. An x below
// 0 whose sum rounds up to 16 still gets the last step, 15.
int fanklubStep(float x);
// The bands that step n shows, top slot first; a step of 16 or more ends the run.
std::span<const int> fanklubBands(int step);
// The quad of slot index y (0 = top) showing `band` in a row of `count` slots at part time x.
PictureQuad fanklubBandQuad(float x, int band, int slotIndex, int count);
// Grey level of every band at part time x (floor4 = floor(x/4)); above 1 until the last beat.
float fanklubGrey(float x, int floor4);
// Opacity of the black overlay: 0 until x = -1, then (x + 1)^2.8.
float fanklubFade(float x);

// Draws the row for part time t (x < 0): the bands of its step, blended, then the black overlay.
// Leaves blending and 2-D texturing off and the overlay's colour current.
void fanklubRow(const PartTime& t);
