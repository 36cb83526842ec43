// One frame's worth of the drawing kit's operations, as the parts use them: what the frame
// allocation test holds to no allocation and what the kit benchmark times and counts.
#pragma once

// Draws a picture, shapes, the effect passes, the overlays and the noise quad at part time x
// (beats); the kit's resources (pictures, shader programs, noise and deform textures) must be in place.
void kitFrame(float x);
