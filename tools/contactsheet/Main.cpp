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
            options.op_sheet = std::filesystem::absolute(value());
        } else {
            const auto beat = parseBeat(arg);
            if (!beat) usage("a beat is a number from 0 to 222");
            options.op_beats.push_back(*beat);
        }
    }
    if (options.op_beats.empty() && !options.op_sheet) usage("nothing to render: give beats or --sheet");
    options.op_outDir = std::filesystem::absolute(options.op_outDir);
    return options;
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
        if (!writePng(image, path.string())) std::exit(1);
        std::printf("%s %s\n", path.c_str(), part.c_str());
    }
    if (request.fr_onSheet) {
        sheetFramesVar.getMut().push_back(
            SheetFrame{request.fr_beat, part, scaledDown(image, sheetThumbWidth, sheetThumbHeight)});
    }
}

void writeSheet() {
    const Options& options = optionsVar.get();
    if (!options.op_sheet) return;
    if (!writePng(composeSheet(sheetFramesVar.get(), "Brimvale, beats 0 to 222"), options.op_sheet->string())) {
        std::exit(1);
    }
    std::printf("%s\n", options.op_sheet->c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::filesystem::create_directories(options.op_outDir);
    optionsVar.fill(options);
    const std::vector<FrameRequest> requests = frameRequests(options.op_beats, options.op_sheet.has_value());
    std::vector<float> beats;
    for (const FrameRequest& request : requests) beats.push_back(request.fr_beat);
    requestsVar.fill(requests);
    enterDataDirectory();
    runStillFrames(options.op_size, beats, keepFrame, writeSheet);
}
