// The generated pictures, decoded as the demo decodes them: shapes, channels, transparent
// margins, and the details each drawing part relies on (bands, atlas cells, tiling, the goat's
// mask, the scroller's star points). Also checks that the generator is reproducible.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Image {
    int im_width = 0;
    int im_height = 0;
    int im_channels = 0;
    std::vector<std::uint8_t> im_pixels;  // rows top first, as stored in the file

    const std::uint8_t* at(int x, int y) const {
        return &im_pixels[(static_cast<std::size_t>(y) * im_width + x) * im_channels];
    }
    int alpha(int x, int y) const { return im_channels == 4 ? at(x, y)[3] : 255; }
    double luma(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return im_channels < 3 ? p[0] : 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
};

// Decodes a picture from the generated data directory once; later calls reuse it.
const Image& picture(const std::string& name) {
    static std::map<std::string, Image> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    Image image;
    const std::string path = std::string(BRIMVALE_GEN_DIR) + "/Data/" + name;
    unsigned char* data = stbi_load(path.c_str(), &image.im_width, &image.im_height, &image.im_channels, 0);
    if (data != nullptr) {
        image.im_pixels.assign(data,
                               data + static_cast<std::size_t>(image.im_width) * image.im_height * image.im_channels);
        stbi_image_free(data);
    }
    return cache.emplace(name, std::move(image)).first->second;
}

// Alpha of the pixels in [x0, x1) x [y0, y1), clipped to the picture, row by row.
template <typename Visit>
void forAlpha(const Image& im, int x0, int y0, int x1, int y1, Visit visit) {
    x0 = std::max(0, x0);
    x1 = std::min(im.im_width, x1);
    for (int y = std::max(0, y0); y < std::min(im.im_height, y1); ++y) {
        if (im.im_channels != 4) {
            for (int x = x0; x < x1; ++x) visit(255);
            continue;
        }
        const std::uint8_t* p = im.at(0, y) + 3;
        for (int x = x0; x < x1; ++x) visit(p[x * 4]);
    }
}

bool transparentRect(const Image& im, int x0, int y0, int x1, int y1) {
    bool clear = true;
    forAlpha(im, x0, y0, x1, y1, [&](int a) { clear = clear && a == 0; });
    return clear;
}

double opaqueFraction(const Image& im, int x0, int y0, int x1, int y1) {
    std::size_t count = 0, total = 0;
    forAlpha(im, x0, y0, x1, y1, [&](int a) {
        count += a == 255;
        ++total;
    });
    return total == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(total);
}

double meanLuma(const Image& im, int x0, int y0, int x1, int y1) {
    double sum = 0;
    std::size_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, ++n) sum += im.luma(x, y);
    }
    return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

double lumaSpread(const Image& im) {
    double sum = 0, squares = 0;
    for (int y = 0; y < im.im_height; ++y) {
        for (int x = 0; x < im.im_width; ++x) {
            double v = im.luma(x, y);
            sum += v;
            squares += v * v;
        }
    }
    const double n = static_cast<double>(im.im_width) * im.im_height;
    return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

const std::vector<std::string> cycleCakes = {"torta01b.png", "torta09b.png", "torta03.png",  "torta02b.png",
                                             "torta04b.png", "torta08.png",  "torta07b.png", "torta05b.png"};

struct PictureSpec {
    std::string ps_name;
    int ps_aspectW;  // the exact width : height
    int ps_aspectH;
    int ps_width;     // exact width in pixels, 0 when only the shape matters
    int ps_channels;  // 3 opaque, 4 RGBA
    bool ps_grey;     // every pixel grey (red = green = blue, within JPEG rounding)
    bool ps_powerOfTwo;
    double ps_sideMargin;   // RGBA: fraction of the width, left and right, that is fully transparent
    double ps_topMargin;    // RGBA: the same for the height, top and bottom
    bool ps_round;          // RGBA: transparent outside the inscribed circle
    double ps_maxMeanLuma;  // the picture's mean brightness is at most this (0..255)
    double ps_minSpread;    // standard deviation of brightness at least this
};

std::vector<PictureSpec> pictureSpecs() {
    std::vector<PictureSpec> specs = {
        {"busz_sutik.jpg", 8, 5, 0, 3, false, false, 0, 0, false, 255, 20},
        {"hatosok.png", 3, 2, 0, 4, false, false, 0, 0, false, 255, 0},
        {"sok_busz.jpg", 1, 1, 0, 3, false, false, 0, 0, false, 255, 55},
        {"busz1_layer.png", 3, 2, 0, 4, false, false, 0.025, 0, false, 255, 0},
        // The title is drawn up to 1.3 frame half-widths wide and 1.03 frame half-heights tall.
        {"brimvale.png", 4, 3, 0, 4, false, false, 0.125, 0.2, false, 255, 0},
        {"kecske.jpg", 1, 1, 0, 3, false, false, 0, 0, false, 255, 20},
        {"kecske_mask.jpg", 1, 1, 0, 3, true, false, 0, 0, false, 255, 20},
        {"Vendolin_szkroller2.jpg", 1, 2, 0, 3, false, false, 0, 0, false, 255, 20},
        {"noise_4516.jpg", 1, 1, 0, 3, false, true, 0, 0, false, 255, 20},
        {"dobokockak.png", 856, 612, 856, 4, false, false, 0, 0, false, 255, 0},
        {"nemtorta_dino.png", 3, 2, 0, 4, false, false, 0, 0, false, 255, 0},
        {"felirat001.png", 1, 1, 0, 4, false, false, 0.07, 0, false, 255, 0},
        // A fan-club band is drawn 3.36 to 3.84 frame half-widths wide: only its middle 52 % shows.
        {"fanklub01.png", 8, 5, 0, 4, false, false, 0.24, 0, false, 255, 0},
        {"nebula.jpg", 8, 5, 0, 3, false, false, 0, 0, false, 60, 8},
    };
    for (const char* round : {"torta10.png", "torta11.png", "torta12.png", "torta13.png"}) {
        specs.push_back({round, 1, 1, 0, 4, false, false, 0, 0, true, 255, 0});
    }
    for (const std::string& cake : cycleCakes) {
        specs.push_back({cake, 1, 1, 0, 4, false, false, 0, 0, false, 255, 0});
    }
    return specs;
}

TEST(Pictures, EveryListedPictureHasTheShapeChannelsAndMarginsItsDrawingNeeds) {
    const std::vector<PictureSpec> specs = pictureSpecs();
    ASSERT_EQ(specs.size(), 26u);
    for (const PictureSpec& spec : specs) {
        SCOPED_TRACE(spec.ps_name);
        const Image& im = picture(spec.ps_name);
        ASSERT_GT(im.im_width, 0) << "missing or undecodable";
        EXPECT_EQ(static_cast<long>(im.im_width) * spec.ps_aspectH, static_cast<long>(im.im_height) * spec.ps_aspectW)
            << im.im_width << "x" << im.im_height;
        if (spec.ps_width != 0) {
            EXPECT_EQ(im.im_width, spec.ps_width);
        }
        EXPECT_GE(std::min(im.im_width, im.im_height), 256);
        EXPECT_EQ(im.im_channels, spec.ps_channels);
        if (spec.ps_grey) {
            std::size_t coloured = 0;
            for (std::size_t i = 0; i + 2 < im.im_pixels.size(); i += 3) {
                const std::uint8_t* p = &im.im_pixels[i];
                coloured += std::abs(p[0] - p[1]) > 2 || std::abs(p[1] - p[2]) > 2;
            }
            EXPECT_EQ(coloured, 0u);
        }
        if (spec.ps_powerOfTwo) {
            EXPECT_TRUE(isPowerOfTwo(im.im_width)) << im.im_width;
        }
        const int w = im.im_width, h = im.im_height;
        if (spec.ps_channels == 4) {
            // A cut-out: nothing touches the edges, and there is a subject.
            const int mx = std::max(1, static_cast<int>(std::ceil(spec.ps_sideMargin * w)));
            const int my = std::max(1, static_cast<int>(std::ceil(spec.ps_topMargin * h)));
            EXPECT_TRUE(transparentRect(im, 0, 0, mx, h)) << "left margin";
            EXPECT_TRUE(transparentRect(im, w - mx, 0, w, h)) << "right margin";
            EXPECT_TRUE(transparentRect(im, 0, 0, w, my)) << "top margin";
            EXPECT_TRUE(transparentRect(im, 0, h - my, w, h)) << "bottom margin";
            EXPECT_GT(opaqueFraction(im, 0, 0, w, h), 0.02);
        }
        if (spec.ps_round) {
            // Row by row, everything left and right of the circle's chord must be clear.
            bool cornersClear = true;
            for (int y = 0; y < h; ++y) {
                double dy = (y + 0.5) / h - 0.5;
                double half = std::sqrt(std::max(0.0, 0.25 - dy * dy)) * w;
                int left = static_cast<int>(std::floor(w * 0.5 - half)),
                    right = static_cast<int>(std::ceil(w * 0.5 + half));
                cornersClear =
                    cornersClear && transparentRect(im, 0, y, left, y + 1) && transparentRect(im, right, y, w, y + 1);
            }
            EXPECT_TRUE(cornersClear) << "something outside the inscribed circle";
            EXPECT_GT(opaqueFraction(im, 0, 0, w, h), 0.7) << "the round cake should fill its circle";
        }
        if (spec.ps_maxMeanLuma < 255) {
            EXPECT_LE(meanLuma(im, 0, 0, w, h), spec.ps_maxMeanLuma);
        }
        if (spec.ps_minSpread > 0) {
            EXPECT_GE(lumaSpread(im), spec.ps_minSpread);
        }
    }
}

TEST(Pictures, EachBandKeepsItsLineInsideThePartOfTheBandThatShows) {
    struct BandSpec {
        std::string bs_name;
        std::vector<double> bs_visible;  // fraction of the width that shows, per band
    };
    // Caption bands settle at half widths of 1.32 times their width factor.
    std::vector<double> caption;
    for (double factor : {1.7, 1.25, 2.0, 2.0, 0.9, 2.0, 1.6, 1.4}) caption.push_back(1.0 / (1.32 * factor));
    const BandSpec bands[] = {{"fanklub01.png", std::vector<double>(8, 0.52)}, {"felirat001.png", caption}};
    for (const BandSpec& spec : bands) {
        const Image& im = picture(spec.bs_name);
        ASSERT_GT(im.im_width, 0) << spec.bs_name;
        ASSERT_EQ(im.im_height % 8, 0) << spec.bs_name;
        const int bandHeight = im.im_height / 8;
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(spec.bs_name + " band " + std::to_string(k));
            const int y0 = k * bandHeight, y1 = y0 + bandHeight;
            const int left = static_cast<int>(std::floor(im.im_width * (0.5 - spec.bs_visible[k] / 2)));
            const int right = static_cast<int>(std::ceil(im.im_width * (0.5 + spec.bs_visible[k] / 2)));
            EXPECT_TRUE(transparentRect(im, 0, y0, left, y1)) << "lettering left of the visible part";
            EXPECT_TRUE(transparentRect(im, right, y0, im.im_width, y1)) << "lettering right of the visible part";
            // Self-contained: the band's first and last rows are empty, so neighbours never bleed in.
            EXPECT_TRUE(transparentRect(im, 0, y0, im.im_width, y0 + 2));
            EXPECT_TRUE(transparentRect(im, 0, y1 - 2, im.im_width, y1));
            EXPECT_GT(opaqueFraction(im, left, y0, right, y1), 0.05) << "no line in this band";
        }
    }
}

TEST(Pictures, AtlasCellsAreSelfContainedWhereTheDemoCutsThem) {
    // The demo cuts 3 x 2 cells with a column step of 0.333 and a cell width of 0.3333.
    auto cell = [](const Image& im, int i, int& x0, int& y0, int& x1, int& y1) {
        double s0 = 0.333 * (i % 3), t0 = 0.5 * (i / 3);
        x0 = static_cast<int>(std::floor(s0 * im.im_width));
        x1 = static_cast<int>(std::ceil((s0 + 0.3333) * im.im_width));
        y0 = static_cast<int>(std::floor(t0 * im.im_height));
        y1 = static_cast<int>(std::ceil((t0 + 0.5) * im.im_height));
    };
    const Image& dice = picture("hatosok.png");
    ASSERT_GT(dice.im_width, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("die face " + std::to_string(i + 1));
        int x0, y0, x1, y1;
        cell(dice, i, x0, y0, x1, y1);
        const int m = 3;  // a few pixels of clear margin on every side of the cell
        EXPECT_TRUE(transparentRect(dice, x0, y0, x1, y0 + m));
        EXPECT_TRUE(transparentRect(dice, x0, y1 - m, x1, y1));
        EXPECT_TRUE(transparentRect(dice, x0, y0, x0 + m, y1));
        EXPECT_TRUE(transparentRect(dice, x1 - m, y0, x1, y1));
        EXPECT_GT(opaqueFraction(dice, x0, y0, x1, y1), 0.5);
    }
    // The opaque cookie pictures are framed apart by a dark gutter on the cell borders.
    const Image& cookies = picture("busz_sutik.jpg");
    ASSERT_GT(cookies.im_width, 0);
    const int w = cookies.im_width, h = cookies.im_height;
    EXPECT_LT(meanLuma(cookies, w / 3 - 2, 0, w / 3 + 2, h), 60);
    EXPECT_LT(meanLuma(cookies, 2 * w / 3 - 2, 0, 2 * w / 3 + 2, h), 60);
    EXPECT_LT(meanLuma(cookies, 0, h / 2 - 2, w, h / 2 + 2), 60);
    for (int i = 0; i < 6; ++i) {
        int x0, y0, x1, y1;
        cell(cookies, i, x0, y0, x1, y1);
        EXPECT_GT(meanLuma(cookies, x0 + w / 20, y0 + h / 20, x1 - w / 20, y1 - h / 20), 110) << "cookie cell " << i;
    }
}

TEST(Pictures, BusPatternTilesWithoutVisibleSeams) {
    const Image& im = picture("sok_busz.jpg");
    ASSERT_GT(im.im_width, 0);
    const int w = im.im_width, h = im.im_height;
    auto columnStep = [&](int xa, int xb) {
        double sum = 0;
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c) sum += std::abs(im.at(xa, y)[c] - im.at(xb, y)[c]);
        }
        return sum / (3.0 * h);
    };
    auto rowStep = [&](int ya, int yb) {
        double sum = 0;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(im.at(x, ya)[c] - im.at(x, yb)[c]);
        }
        return sum / (3.0 * w);
    };
    double across = 0, down = 0;
    for (int x = 0; x + 1 < w; ++x) across += columnStep(x, x + 1);
    for (int y = 0; y + 1 < h; ++y) down += rowStep(y, y + 1);
    across /= w - 1;
    down /= h - 1;
    // Wrapping from the last column to the first must look like any step between neighbours.
    EXPECT_LE(columnStep(w - 1, 0), 2.0 * across + 2.0);
    EXPECT_LE(rowStep(h - 1, 0), 2.0 * down + 2.0);
}

TEST(Pictures, GoatMaskIsWhiteExactlyWhereTheGoatIs) {
    const Image& goat = picture("kecske.jpg");
    const Image& mask = picture("kecske_mask.jpg");
    ASSERT_GT(goat.im_width, 0);
    ASSERT_EQ(mask.im_width, goat.im_width);
    ASSERT_EQ(mask.im_height, goat.im_height);
    const std::uint8_t* ground = goat.at(0, 0);
    std::size_t agree = 0, subject = 0, undecided = 0, outsideBand = 0;
    const int w = goat.im_width, h = goat.im_height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int m = mask.at(x, y)[0];
            const std::uint8_t* p = goat.at(x, y);
            bool differs = std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 48;
            agree += differs == (m > 127);
            subject += m > 127;
            undecided += m > 48 && m < 208;
            // Shown over the whole frame, the goat must keep to the central band of the picture.
            if ((y < h / 10 || y >= h - h / 10) && m > 48) ++outsideBand;
        }
    }
    const double total = static_cast<double>(w) * h;
    EXPECT_GT(agree / total, 0.98);
    EXPECT_GT(subject / total, 0.12);
    EXPECT_LT(subject / total, 0.6);
    EXPECT_LT(undecided / total, 0.02);
    EXPECT_EQ(outsideBand, 0u);
}

TEST(Pictures, ScrollerGlowsAtThePointsWhereTheStarsArePinned) {
    const Image& im = picture("Vendolin_szkroller2.jpg");
    ASSERT_GT(im.im_width, 0);
    // Star points as (u, v counted from the bottom of the picture).
    const double anchors[3][2] = {{0.354375, 0.623046875}, {0.6275, 0.61767578125}, {0.623125, 0.322265625}};
    const double average = meanLuma(im, 0, 0, im.im_width, im.im_height);
    for (const auto& a : anchors) {
        int cx = static_cast<int>(a[0] * im.im_width), cy = static_cast<int>((1 - a[1]) * im.im_height);
        int r = im.im_width / 64;
        double glow = meanLuma(im, cx - r, cy - r, cx + r, cy + r);
        EXPECT_GT(glow, 170) << "at (" << a[0] << ", " << a[1] << ")";
        EXPECT_GT(glow, average + 60) << "at (" << a[0] << ", " << a[1] << ")";
    }
}

std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, GeneratorWritesTheSameBytesEveryTime) {
    const fs::path generator = fs::path(BRIMVALE_GEN_DIR).parent_path() / "tools" / "picturegen" / "picturegen";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    const fs::path out = fs::temp_directory_path() / ("picturegen-test-" + std::to_string(::getpid()));
    fs::create_directories(out);
    std::string command = "'";
    command += generator.string();
    command += "' '";
    command += out.string();
    command += "'";
    for (const PictureSpec& spec : pictureSpecs()) command += " '" + spec.ps_name + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const PictureSpec& spec : pictureSpecs()) {
        SCOPED_TRACE(spec.ps_name);
        const std::vector<char> again = fileBytes(out / spec.ps_name);
        EXPECT_FALSE(again.empty());
        EXPECT_TRUE(again == fileBytes(fs::path(BRIMVALE_GEN_DIR) / "Data" / spec.ps_name));
    }
    fs::remove_all(out);
}

}  // namespace
