// contactsheet: renders the production at chosen beats through the real start-up and the real
// parts, with the music clock held still at each beat, and writes one PNG per beat and/or a
// contact sheet of the whole show (one small frame every 2 beats from 0 to 222).
//
//   contactsheet [--size WxH] [--out DIR] [--sheet FILE] [BEAT ...]
//
// Run it under a display (xvfb-run -a -s "-screen 0 1920x1200x24" contactsheet ...).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FixedClock.h"
#include "FrameList.h"
#include "Image.h"
#include "Sheet.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/OpenGL/Base.h"
#include "demo/Startup.h"
#include "demo/Timeline.h"

namespace {

struct Options {
    WindowSize op_size{640, 400};
    std::filesystem::path op_outDir = ".";
    std::optional<std::filesystem::path> op_sheet;
    std::vector<float> op_beats;
};

// Where the frames stand: the list to render and how far the frame loop has come.
struct Progress {
    std::vector<FrameRequest> pr_frames;
    std::size_t pr_next = 0;
    std::vector<SheetFrame> pr_sheet;
};

Slot<Options> optionsVar("contactSheetOptions");
Slot<Progress> progressVar("contactSheetProgress");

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
            if (!size) usage("--size takes WIDTHxHEIGHT");
            options.op_size = *size;
        } else if (arg == "--out") {
            options.op_outDir = std::filesystem::absolute(value());
        } else if (arg == "--sheet") {
            options.op_sheet = std::filesystem::absolute(value());
        } else {
            const auto beat = parseBeat(arg);
            if (!beat) usage("a beat must be a number from 0 to 222");
            options.op_beats.push_back(*beat);
        }
    }
    if (options.op_beats.empty() && !options.op_sheet) usage("nothing to render: give beats or --sheet");
    options.op_outDir = std::filesystem::absolute(options.op_outDir);
    return options;
}

const char* partName(ScheduledPart part) {
    switch (part) {
        case ScheduledPart::Intro: return "partIntro";
        case ScheduledPart::Atlas: return "partAtlas";
        case ScheduledPart::Grid: return "partGrid";
        case ScheduledPart::Cube1: return "partCube1";
        case ScheduledPart::Cube2: return "partCube2";
        case ScheduledPart::Dice: return "partDice";
        case ScheduledPart::Finale: return "partFinale";
        case ScheduledPart::None: break;
    }
    return "";
}

void finish() {
    const Options& options = optionsVar.get();
    const Progress& progress = progressVar.get();
    if (options.op_sheet) {
        const RgbImage sheet = composeSheet(progress.pr_sheet, "Brimvale, beats 0 to 222");
        if (!writePng(sheet, options.op_sheet->string())) std::exit(1);
        std::printf("%s\n", options.op_sheet->c_str());
    }
    std::fflush(stdout);
    requestQuit();
}

// One frame of the loop: hold the clock at the next requested beat, draw it with the demo's own
// display action, and keep what the back buffer shows before the framework swaps it.
void displayRequestedFrame() {
    Progress& progress = progressVar.getMut();
    if (progress.pr_next >= progress.pr_frames.size()) return;
    const FrameRequest& request = progress.pr_frames[progress.pr_next];
    const float x = setClockToBeat(request.fr_beat);
    displayFrame();
    glFinish();
    const WindowSize size = windowSizeVar.get();
    RgbImage image = readWindow(size.px_width, size.px_height);
    const std::string part = partName(scheduledPartAt(x));
    if (request.fr_file) {
        const std::filesystem::path path = optionsVar.get().op_outDir / *request.fr_file;
        if (!writePng(image, path.string())) std::exit(1);
        std::printf("%s %s\n", path.c_str(), part.c_str());
    }
    if (request.fr_onSheet) progress.pr_sheet.push_back(SheetFrame{request.fr_beat, part, std::move(image)});
    ++progress.pr_next;
    // Frames past the end point raise the demo's quit request; the sheet still wants the rest.
    quitFlagVar.set(false);
    if (progress.pr_next == progress.pr_frames.size()) finish();
}

void startUp() {
    installFixedClock();
    setClockToBeat(progressVar.get().pr_frames.front().fr_beat);
    initDemo();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::filesystem::create_directories(options.op_outDir);
    optionsVar.fill(options);
    progressVar.fill(Progress{frameRequests(options.op_beats, options.op_sheet.has_value()), 0, {}});
    recordProgramArguments(1, argv);
    initPack();
    // The cube's mesh is read from "Data/" under the working directory, as when the play command
    // starts the demo from its own directory.
    std::filesystem::current_path(dataDir.get());
    try {
        runFramework(options.op_size, "Brimvale", startUp, displayRequestedFrame, {}, {}, {});
    } catch (const DemoError& error) {
        exitOnError(error);
    }
    return 0;
}
