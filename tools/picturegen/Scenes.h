// Scene pictures: buses, cookies, the robot scroller, the dinosaur, the goat and its mask, the
// nebula and the noise texture.
#pragma once

#include <string>

namespace picturegen {

// Six cookie pictures on a 3 x 2 grid, each framed in its own cell (opaque JPEG, 8:5).
void cookieGrid(const std::string& path, int width);
// A colourful crowd of little buses that tiles seamlessly in both directions (JPEG, square).
void busPattern(const std::string& path, int size);
// One big bus, cut out on transparent with clear margins left and right (RGBA PNG, 3:2).
void busCutout(const std::string& path, int width);
// A tall picture of a pastry-chef robot, its eyes and heart glowing at the points where the demo
// pins its stars (opaque JPEG, width x 2 * width).
void robotScroller(const std::string& path, int width);
// A dinosaur in a party hat, cut out on transparent (RGBA PNG, 3:2).
void dinosaur(const std::string& path, int width);
// A goat on a flat dark ground (opaque JPEG, square) and its mask: white exactly where the goat
// is, black elsewhere (greyscale JPEG, same size).
void goat(const std::string& path, int size);
void goatMask(const std::string& path, int size);
// A dark nebula with stars (opaque JPEG, width x width * 5 / 8).
void nebula(const std::string& path, int width);
// Soft tileable colour noise (opaque JPEG, size x size, size a power of two).
void noiseTexture(const std::string& path, int size);

}  // namespace picturegen
