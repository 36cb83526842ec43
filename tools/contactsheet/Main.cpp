// contactsheet: renders the production at chosen beats through the real start-up and the real
// parts, with the music clock held still at each beat, and writes one PNG per beat and/or a
// contact sheet of the whole show (one small frame every 2 beats from 0 to 222).
//
//   contactsheet [--size WxH] [--out DIR] [--sheet FILE] [BEAT ...]
//
// It needs a display; the README shows how to run it under Xvfb.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FrameList.h"
#include "FrameLoop.h"
#include "Framework/OpenGL/Viewport.h"
#include "Image.h"
#include "Sheet.h"
#include "base/Error.h"
#include "base/PrintableName.h"
#include "base/Slot.h"
#include "demo/Timeline.h"

namespace {

struct Options {
    WindowSize op_size{640, 400};
    std::filesystem::path op_outDir = ".";
    std::optional<std::filesystem::path> op_sheet;
    std::vector<float> op_beats;
};

Slot<Options> optionsVar("contactSheetOptions");
Slot<std::vector<FrameRequest>> requestsVar("contactSheetRequests");
Slot<std::vector<SheetFrame>> sheetFramesVar("contactSheetFrames", {});
Slot<std::size_t> keptFramesVar("contactSheetKeptFrames", 0);

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "contactsheet: %s\nusage: contactsheet [--size WxH] [--out DIR] [--sheet FILE] [BEAT ...]\n",
                 why);
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("an option lacks its value");
            return argv[++i];
        };
        if (arg == "--size") {
            const auto size = parseSize(value());
            if (!size) usage("--size takes WIDTHxHEIGHT, each from 16 to 8192");
            options.op_size = *size;
        } else if (arg == "--out") {
            options.op_outDir = value();
        } else if (arg == "--sheet") {
            std::error_code error;
            options.op_sheet = std::filesystem::absolute(value(), error);
            if (error) usage("--sheet takes a file name");
        } else {
            const auto beat = parseBeat(arg);
            if (!beat) usage("a beat is a decimal number from 0 to 222, as 16 or 15.99");
            options.op_beats.push_back(*beat);
        }
    }
    if (options.op_beats.empty() && !options.op_sheet) usage("nothing to render: give beats or --sheet");
    return options;
}

// The output directory as an absolute path, made when missing; one line and status 1 when it
// cannot be (an empty name, a path through a file, a place that may not be written).
std::filesystem::path makeOutputDirectory(const std::filesystem::path& given) {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::absolute(given, error);
    if (!error) std::filesystem::create_directories(dir, error);
    if (error) fatalError("fatal error: cannot write: " + printableName(given.string()) + " (" + error.message() + ")");
    return dir;
}

void writeImage(const RgbImage& image, const std::filesystem::path& path) {
    if (const auto why = writePng(image, path.string()))
        fatalError("fatal error: cannot write: " + printableName(path.string()) + " (" + *why + ")");
}

const char* partName(ScheduledPart part) {
    switch (part) {
        case ScheduledPart::Intro:
            return "partIntro";
        case ScheduledPart::Atlas:
            return "partAtlas";
        case ScheduledPart::Grid:
            return "partGrid";
        case ScheduledPart::Cube1:
            return "partCube1";
        case ScheduledPart::Cube2:
            return "partCube2";
        case ScheduledPart::Dice:
            return "partDice";
        case ScheduledPart::Finale:
            return "partFinale";
        case ScheduledPart::None:
            break;
    }
    return "";
}

// Keeps one drawn frame (the frames come in the order of the requests): its own file, its
// thumbnail for the sheet, or both.
void keepFrame(const StillFrame& frame) {
    const std::size_t index = keptFramesVar.get();
    keptFramesVar.set(index + 1);
    const FrameRequest& request = requestsVar.get()[index];
    const WindowSize size = windowSizeVar.get();
    const RgbImage image = readWindow(size.px_width, size.px_height);
    const std::string part = partName(scheduledPartAt(frame.sfr_x));
    if (request.fr_file) {
        const std::filesystem::path path = optionsVar.get().op_outDir / *request.fr_file;
        writeImage(image, path);
        std::printf("%s %s\n", printableName(path.string()).c_str(), part.c_str());
    }
    if (request.fr_onSheet) {
        sheetFramesVar.getMut().push_back(
            SheetFrame{request.fr_beat, part, scaledDown(image, sheetThumbWidth, sheetThumbHeight)});
    }
}

void writeSheet() {
    const Options& options = optionsVar.get();
    if (!options.op_sheet) return;
    writeImage(composeSheet(sheetFramesVar.get(), "Brimvale, beats 0 to 222"), *options.op_sheet);
    std::printf("%s\n", printableName(options.op_sheet->string()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    options.op_outDir = makeOutputDirectory(options.op_outDir);
    optionsVar.fill(options);
    const std::vector<FrameRequest> requests = frameRequests(options.op_beats, options.op_sheet.has_value());
    std::vector<float> beats;
    for (const FrameRequest& request : requests) beats.push_back(request.fr_beat);
    requestsVar.fill(requests);
    enterDataDirectory();
    runStillFrames(options.op_size, beats, keepFrame, writeSheet);
}
