// The smallest pieces of the drawing kit: the fixed quads over the square (-1, -1)..(1, 1), the
// drawing-state reset the parts run after their post-processing chain, and the "inv_copy" pass.
#pragma once

// Issues the four vertices (s, t then x, y) with t = 1 at the top edge, for one GL_QUADS the
// caller opens and closes: an image rendered into a framebuffer texture comes out upright.
void texturedQuad();
// The same square with t reversed (t = 0 at the top): a picture uploaded top row first is upright.
void texturedQuadFlipped();
// Issues the four plain vertices (-1, -1), (-1, 1), (1, 1), (1, -1) for one GL_QUADS.
void plainQuad();

// No program (slot emptied, program 0), the 2-D frame with model-view current and identity,
// texture unit 0 active, GL_TEXTURE_2D off on it, depth test and writes off. Leaves blending,
// the blend function, the colour, the texture bindings and the viewport alone.
void defaultDrawState();
// PostProcess action: makes "inv_copy" current with its "tex" on unit 0; draws nothing and
// leaves the program current.
void invCopyPass();

// Identity model-view and projection matrices; the projection matrix is left current.
void resetMatrices();
// Draws plainQuad as one GL_QUADS primitive of its own.
void plainQuadPrimitive();
// While a recording take runs and the beat lies in its range, a red disc at (0.75, 0.45) of the
// 2-D frame (sets the 2-D frame, no program, colour red); otherwise nothing.
void beatDisc();
