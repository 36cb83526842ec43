// Writing finished canvases as the picture files the production packs: RGBA PNG, RGB JPEG and
// greyscale JPEG.
#pragma once

#include <string>

#include "Canvas.h"

namespace picturegen {

// Writes the canvas as an RGBA PNG with straight alpha. Fully transparent pixels next to visible
// ones take their neighbours' colour, so linear filtering at a cut-out's edge shows no dark fringe.
void writePng(Canvas& canvas, const std::string& path);
// Writes the canvas as a 3-channel JPEG (alpha ignored; the canvas is expected opaque).
void writeJpeg(Canvas& canvas, const std::string& path, int quality);
// Writes the canvas's luminance as a greyscale JPEG (stb_image_write stores it as three equal
// colour channels, so it decodes as 3-channel grey).
void writeGreyJpeg(Canvas& canvas, const std::string& path, int quality);

}  // namespace picturegen
