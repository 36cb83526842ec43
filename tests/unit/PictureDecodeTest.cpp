// Decoding the start-up's pictures on worker threads: the pictures come from the pack that was
// verified, whatever happens to the file afterwards, and a picture that cannot be had ends the run
// with one line, reported by the thread that takes it; so does a worker the system refuses, or one
// that runs out of memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/ThreadRefusal.h"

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

// Runs `run` in a child process that ends through main's handler, standard output to a file:
// what reached standard output and whether the child ended with status 1 and nothing on standard
// error (an abort shows there and in its status).
std::string endedThroughMainsHandler(const std::function<void()>& run) {
    TempDir outDir;
    const std::string outPath = (outDir.path() / "stdout.txt").string();
    EXPECT_EXIT(
        {
            if (std::freopen(outPath.c_str(), "w", stdout) == nullptr) std::abort();
            try {
                run();
            } catch (const std::exception& failure) {
                endRun(failure);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^$");
    return packtest::readText(outDir.path() / "stdout.txt");
}

// The first worker refused, and one refused while two others already decode: those are stopped
// before the failure leaves the constructor, so the one line is all there is.
TEST_F(PictureDecode, ARefusedWorkerEndsTheRunWithOneLineAfterTheStartedOnesStop) {
    const std::vector<std::string> names = {"Data/rgb.png", "Data/ga.png", "Data/rgb.png", "Data/ga.png"};
    for (const int refused : {1, 3}) {
        SCOPED_TRACE(refused);
        const std::string out = endedThroughMainsHandler([&] {
            const ThreadRefusal refusal(refused);
            PictureDecoder decoder(names, static_cast<unsigned>(names.size()));
            for (std::size_t i = 0; i < names.size(); ++i) decoder.takeDecoded(i);
        });
        EXPECT_EQ(out, "cannot start a thread: Resource temporarily unavailable\n");
    }
}

std::variant<DecodeFailure, DecodedImage> decodeOutOfMemory(std::span<const std::uint8_t>, int) {
    throw std::bad_alloc();
}

std::variant<DecodeFailure, DecodedImage> decodeBroken(std::span<const std::uint8_t>, int) {
    throw std::runtime_error("the picture library broke");
}

// A worker never ends the process: what it meets reaches the thread that takes the picture, once
// every worker has stopped.
TEST_F(PictureDecode, AFailureInsideAWorkerEndsTheRunFromTheThreadThatTakesThePicture) {
    const struct {
        PictureDecodeFunction decode;
        const char* line;
    } cases[] = {
        {decodeOutOfMemory, "out of memory\n"},
        {decodeBroken, "the picture library broke\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = endedThroughMainsHandler([&] {
            PictureDecoder decoder({"Data/rgb.png", "Data/ga.png", "Data/z.png"}, 3, c.decode);
            for (std::size_t i = 0; i < 3; ++i) decoder.takeDecoded(i);
        });
        EXPECT_EQ(out, c.line);
    }
}

}  // namespace
