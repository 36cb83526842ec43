// Lettered pictures: the fan-club bands, the caption bands and the title logo.
#pragma once

#include <string>

namespace picturegen {

// Eight equal horizontal bands of lettering on transparent (RGBA PNG, width x width * 5 / 8);
// each line lies within the middle half of the width, the only part of a band that shows.
void fanClubBands(const std::string& path, int width);
// Eight equal caption bands on transparent (RGBA PNG, size x size); each line is centred in the
// part of its band that shows once the band has settled, and pre-squeezed so it reads with
// natural proportions at that band's on-screen stretch.
void captionBands(const std::string& path, int size);
// The title "BRIMVALE" with a tag line, on transparent (RGBA PNG, width x width * 3 / 4), all of
// it inside the middle 75 % of the width and the middle 60 % of the height.
void titleLogo(const std::string& path, int width);

}  // namespace picturegen
