// The production's cake pictures: eight cakes seen from the side (the endless cake cycle) and
// four round cakes seen from above (the spinning pictures). Square RGBA, subject on transparent.
#pragma once

#include <string>

namespace picturegen {

// Each writes one square RGBA PNG of `size` pixels to `path`.
void birthdayCake(const std::string& path, int size);
void cupcake(const std::string& path, int size);
void cakeSlice(const std::string& path, int size);
void rollCake(const std::string& path, int size);
void weddingCake(const std::string& path, int size);
void berryTart(const std::string& path, int size);
void chocolateDripCake(const std::string& path, int size);
void sprinkleDonut(const std::string& path, int size);

// Round cakes from above: the cake fills the inscribed circle, the corners stay transparent.
void strawberryTartTop(const std::string& path, int size);
void chocolateTorteTop(const std::string& path, int size);
void birthdayCakeTop(const std::string& path, int size);
void latticePieTop(const std::string& path, int size);

}  // namespace picturegen
