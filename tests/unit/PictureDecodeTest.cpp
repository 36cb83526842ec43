// Decoding the start-up's pictures on worker threads: the pictures come from the pack that was
// verified, whatever happens to the file afterwards, and a picture that cannot be had ends the run
// with one line, reported by the thread that takes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"
#include "PackTestSupport.h"
#include "demo/PictureDecode.h"

namespace {

using packtest::Bytes;
using packtest::PackEntry;
using packtest::pngOf;
using packtest::TempDir;

const Bytes rgbPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
const Bytes greyAlphaPixels = {0, 255, 128, 64};

class PictureDecode : public ::testing::Test {
protected:
    void SetUp() override {
        packtest::writeFile(packFile(), packtest::buildPack({{"Data/rgb.png", pngOf(3, 2, 3, rgbPixels), 1},
                                                             {"Data/ga.png", pngOf(2, 1, 2, greyAlphaPixels), 0},
                                                             {"Data/bad.png", packtest::bytesOf("\x89PNG not"), 1},
                                                             {"Data/z.png", pngOf(3, 2, 3, rgbPixels), 3}}));
        dataDir.set(pd_dir.str() + "/");
        VerifiedPack pack = readVerifiedPack(packFile().string());
        packDirectory.set(std::move(pack.vp_directory));
        verifiedPackBytes.set(std::move(pack.vp_bytes));
    }
    void TearDown() override {
        packDirectory.clearForTest();
        verifiedPackBytes.clearForTest();
        dataDir.set("./");
    }
    std::filesystem::path packFile() const { return pd_dir.path() / "stuff.dat"; }

    TempDir pd_dir;
};

TEST_F(PictureDecode, PicturesComeFromTheVerifiedPackWhateverBecomesOfTheFile) {
    struct Case {
        const char* ca_what;
        std::function<void(const std::filesystem::path&)> ca_change;
    };
    const Case cases[] = {
        {"left alone", [](const std::filesystem::path&) {}},
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"replaced by another pack",
         [](const std::filesystem::path& file) {
             packtest::writeFile(file, packtest::buildPack({{"Data/other.png", packtest::patterned(900), 1}}));
         }},
        {"cut short", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 100); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.ca_change(packFile());
        PictureDecoder decoder({"Data/rgb.png", "Data/ga.png", "Data\\rgb.png"}, 3);
        const DecodedImage rgb = decoder.takeDecoded(0);
        EXPECT_EQ(rgb.di_width, 3) << c.ca_what;
        EXPECT_EQ(rgb.di_height, 2) << c.ca_what;
        EXPECT_EQ(rgb.di_pixels, rgbPixels) << c.ca_what;
        const DecodedImage ga = decoder.takeDecoded(1);
        EXPECT_EQ(ga.di_channels, 2) << c.ca_what;
        EXPECT_EQ(ga.di_pixels, greyAlphaPixels) << c.ca_what;
        EXPECT_EQ(decoder.takeDecoded(2).di_pixels, rgbPixels) << c.ca_what;
    }
}

// The pack file is gone, so a worker that went back to it would fail there; the line must still be
// the picture's own, once, from the thread that takes it in list order.
TEST_F(PictureDecode, APictureThatCannotBeHadEndsTheRunWithOneLineAtItsTurn) {
    struct Case {
        std::vector<std::string> ca_names;
        std::string ca_stdout;  // the whole of standard output
        std::string ca_stderr;  // a pattern for the whole of standard error
    };
    const Case cases[] = {
        {{"Data/rgb.png", "Data/missing.png"}, "fatal error: file not found: Data/missing.png\n", "^$"},
        {{"Data/z.png"}, "compression not supported yet\n", "^$"},
        {{"Data/bad.png"},
         "",
         "^demo: Files/Packed:283:0-22\\|function fromRight: cannot decode the picture Data/bad.png\n$"},
        // Every one of them fails, on as many workers: only the first in the list speaks.
        {{"Data/missing.png", "Data/bad.png", "Data/z.png", "Data/gone.png"},
         "fatal error: file not found: Data/missing.png\n",
         "^$"},
        {{"Data/bad.png", "Data/missing.png", "Data/z.png", "Data/gone.png"},
         "",
         "^demo: Files/Packed:283:0-22\\|function fromRight: cannot decode the picture Data/bad.png\n$"},
    };
    for (const Case& c : cases) {
        TempDir outDir;
        const std::string outPath = (outDir.path() / "stdout.txt").string();
        EXPECT_EXIT(
            {
                if (std::freopen(outPath.c_str(), "w", stdout) == nullptr) std::abort();
                std::filesystem::remove(packFile());
                PictureDecoder decoder(c.ca_names, static_cast<unsigned>(c.ca_names.size()));
                for (std::size_t i = 0; i < c.ca_names.size(); ++i) decoder.takeDecoded(i);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), c.ca_stderr)
            << c.ca_names[0];
        EXPECT_EQ(packtest::readText(outDir.path() / "stdout.txt"), c.ca_stdout) << c.ca_names[0];
    }
}

}  // namespace
