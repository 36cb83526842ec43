// The picture list with the size each picture is drawn at.
#include "Pictures.h"

#include "Cakes.h"
#include "Dice.h"
#include "Lettering.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Side of the square cake pictures, in pixels.
constexpr int cakeSize = 1024;

}  // namespace

// Builds the list on the first call and reuses it after that. Main finds entries by exact name,
// and a name missing from this list stops the program with an error. Each lambda captures nothing,
// so it converts to the plain function pointer that Picture stores, and it fixes the pixel size
// the drawing is made at.
const std::vector<Picture>& pictureList() {
    static const std::vector<Picture> list = {
        {"busz_sutik.jpg", [](const std::string& p) { cookieGrid(p, 1280); }},
        {"hatosok.png", [](const std::string& p) { dieFaceAtlas(p, 384); }},
        {"sok_busz.jpg", [](const std::string& p) { busPattern(p, 1024); }},
        {"busz1_layer.png", [](const std::string& p) { busCutout(p, 1200); }},
        {"brimvale.png", [](const std::string& p) { titleLogo(p, 1536); }},
        {"kecske.jpg", [](const std::string& p) { goat(p, 1024); }},
        {"kecske_mask.jpg", [](const std::string& p) { goatMask(p, 1024); }},
        {"Vendolin_szkroller2.jpg", [](const std::string& p) { robotScroller(p, 1024); }},
        {"noise_4516.jpg", [](const std::string& p) { noiseTexture(p, 512); }},
        {"dobokockak.png", [](const std::string& p) { diceGroup(p); }},
        {"nemtorta_dino.png", [](const std::string& p) { dinosaur(p, 1200); }},
        {"felirat001.png", [](const std::string& p) { captionBands(p, 2048); }},
        {"fanklub01.png", [](const std::string& p) { fanClubBands(p, 2048); }},
        {"nebula.jpg", [](const std::string& p) { nebula(p, 1280); }},
        {"torta10.png", [](const std::string& p) { strawberryTartTop(p, cakeSize); }},
        {"torta11.png", [](const std::string& p) { chocolateTorteTop(p, cakeSize); }},
        {"torta12.png", [](const std::string& p) { birthdayCakeTop(p, cakeSize); }},
        {"torta13.png", [](const std::string& p) { latticePieTop(p, cakeSize); }},
        {"torta01b.png", [](const std::string& p) { birthdayCake(p, cakeSize); }},
        {"torta09b.png", [](const std::string& p) { cupcake(p, cakeSize); }},
        {"torta03.png", [](const std::string& p) { cakeSlice(p, cakeSize); }},
        {"torta02b.png", [](const std::string& p) { rollCake(p, cakeSize); }},
        {"torta04b.png", [](const std::string& p) { weddingCake(p, cakeSize); }},
        {"torta08.png", [](const std::string& p) { berryTart(p, cakeSize); }},
        {"torta07b.png", [](const std::string& p) { chocolateDripCake(p, cakeSize); }},
        {"torta05b.png", [](const std::string& p) { sprinkleDonut(p, cakeSize); }},
    };
    // Returns the same static vector on every call. The order here does not affect any file,
    // because Main copies out only the entries it is asked for and draws each one with its own
    // seed.
    return list;
}

}  // namespace picturegen
