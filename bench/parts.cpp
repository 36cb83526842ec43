// Frame cost of every part: ms per frame of each part at 1728 x 1080, three beats of each part's
// range, drawn through the demo's real start-up and display action with the clock held still (the
// frame loop's reset and clear, the part, the chain; glFinish, no swap), beside its floor: the
// same frame's full-screen passes, blur taps and quads drawn with trivial content (flat colour,
// shaders that only sum their taps) through the same chain, so the ratio shows what the part's
// own content and state handling add. Also reports heap allocations per frame (expected 0).
// Run from the build's bin directory under a display large enough:
//   xvfb-run -a -s "-screen 0 1920x1200x24" ./bench_parts
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CountingNew.h"
#include "FrameLoop.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Viewport.h"
#include "Postprocess/Postprocess.h"
#include "kit/Misztikum.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Picture.h"
#include "kit/Quads.h"
#include "platform/GL.h"

namespace {

// What a frame draws, counted from the part's code at that x. The chain's steps in order: 'S' a
// scene step, 'B' the 16-tap blur (drawing its own quad), 'V' the 7-tap tape filter and 'P' a
// one-tap grade (the chain draws their quad), 'M' a one-tap blended quad drawn by the step itself.
// Quads are the pictures and overlays (blended or not) with their total area in screens: those
// of the scene steps, then those drawn straight on the screen. Meshes (cube, stars, square grid,
// kaleidoscope fan, sunburst spokes) have no floor counterpart beyond the quads counted here.
struct FloorSpec {
    std::string_view fl_chain;
    int fl_sceneQuads;
    float fl_sceneArea;
    int fl_screenQuads;
    float fl_screenArea;
};

struct PartBeat {
    const char* pb_part;
    float pb_x;
    const char* pb_what;
    FloorSpec pb_floor;
};

// Three x values a part (the timeline's beat is x + 16), covering what each draws.
const PartBeat partBeats[] = {
    {"partIntro", -12.0f, "fan-club row, two bands", {"", 0, 0.0f, 5, 3.46f}},
    {"partIntro", -0.5f, "fan-club row, five bands fading", {"", 0, 0.0f, 8, 4.15f}},
    {"partIntro", 2.5f, "caption over the square-grid backdrop", {"SBP", 0, 0.0f, 7, 4.76f}},
    {"partAtlas", 24.0f, "kaleidoscope, tile break-up", {"SB", 1, 1.0f, 3, 2.18f}},
    {"partAtlas", 149.0f, "kaleidoscope, hue shapes, cube", {"SB", 1, 1.0f, 9, 3.15f}},
    {"partAtlas", 184.0f, "kaleidoscope, hue shapes, bus layer, noise", {"SB", 1, 1.0f, 6, 5.17f}},
    {"partGrid", 34.0f, "backdrop, bus tile, spinning cake", {"SVB", 1, 1.0f, 5, 3.01f}},
    {"partGrid", 44.5f, "backdrop, bus tile, spinning cake", {"SVB", 1, 1.0f, 5, 2.87f}},
    {"partGrid", 129.0f, "backdrop, bus tile, cube, flash", {"SVB", 1, 1.0f, 10, 3.41f}},
    {"partCube1", 64.5f, "scroller with stars, blur", {"SB", 3, 3.0f, 0, 0.0f}},
    {"partCube1", 82.5f, "misztikum, cube, flash, blur", {"SB", 8, 2.2f, 0, 0.0f}},
    {"partCube1", 87.5f, "misztikum, flash, blur, goat", {"SB", 2, 2.0f, 1, 1.0f}},
    {"partCube2", 98.5f, "shapes, misztikum, dice, nebula, grade, title", {"SBSP", 5, 4.01f, 2, 1.22f}},
    {"partCube2", 103.5f, "shapes, misztikum, dice, nebula, goat, grade, title", {"SBSP", 6, 5.05f, 2, 1.46f}},
    {"partCube2", 124.5f, "shapes, misztikum, nebula, strong grade, title", {"SBSP", 4, 4.0f, 2, 2.0f}},
    {"partDice", 160.25f, "backdrop, tape, blur, dice, cube, misztikum", {"SVBSSM", 8, 1.39f, 3, 0.77f}},
    {"partDice", 166.5f, "backdrop, tape, blur, dice, cube, misztikum, ghosts", {"SVBSSM", 8, 1.39f, 3, 0.77f}},
    {"partDice", 173.75f, "backdrop, tape, blur, dice, cube, misztikum, ghosts", {"SVBSSM", 8, 1.39f, 3, 0.77f}},
    {"partFinale", 192.25f, "noise, small dino, flash", {"", 0, 0.0f, 3, 2.68f}},
    {"partFinale", 195.5f, "noise, dino", {"", 0, 0.0f, 3, 3.0f}},
    {"partFinale", 199.5f, "noise, full dino", {"", 0, 0.0f, 3, 3.0f}},
};

// ---- the floor ----

// Full-screen programs that read `taps` texels of unit 0 and average them: the bare cost of a
// pass's reads, with the chain's own vertex stage.
struct FloorPrograms {
    GLuint fp_oneTap = 0;
    GLuint fp_sevenTaps = 0;
    GLuint fp_sixteenTaps = 0;
};

GLuint compileStage(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::printf("floor shader does not compile\n");
        std::exit(1);
    }
    return shader;
}

GLuint tapProgram(int taps) {
    const std::string vertex =
        "#version 120\nvarying vec2 uv;\nvoid main() {\n    uv = gl_MultiTexCoord0.xy;\n"
        "    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);\n}\n";
    const std::string fragment =
        "#version 120\nuniform sampler2D tex;\nvarying vec2 uv;\nvoid main() {\n"
        "    vec4 sum = vec4(0.0);\n    for (int i = 0; i < " +
        std::to_string(taps) +
        "; ++i) sum += texture2D(tex, uv + float(i) * vec2(0.001, 0.0));\n"
        "    gl_FragColor = sum / " +
        std::to_string(taps) + ".0;\n}\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, compileStage(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compileStage(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::printf("floor program does not link\n");
        std::exit(1);
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    glUseProgram(0);
    return program;
}

FloorPrograms floorPrograms;

// n flat-colour blended quads of `area` screens in all, centred, full width, each its own batch.
void flatQuads(int n, float area) {
    if (n == 0) return;
    projection2D();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f, 0.6f, 0.7f, 0.5f);
    const float hh = 0.625f * area / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -hh);
        glVertex2f(-1.0f, hh);
        glVertex2f(1.0f, hh);
        glVertex2f(1.0f, -hh);
        glEnd();
    }
    glDisable(GL_BLEND);
}

void drawTapQuad(GLuint program) {
    glUseProgram(program);
    glBegin(GL_QUADS);
    texturedQuad();
    glEnd();
    useNoProgram();
}

// The floor's pass list for a spec, built once: the frame only runs it.
std::vector<RenderPass> floorPasses(const FloorSpec* spec) {
    std::vector<RenderPass> passes;
    bool firstScene = true;
    for (const char step : spec->fl_chain) {
        switch (step) {
            case 'S':
                if (firstScene) {
                    passes.emplace_back(NormalRender{[spec] {
                        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                        flatQuads(spec->fl_sceneQuads, spec->fl_sceneArea);
                    }});
                } else {
                    passes.emplace_back(NormalRender{[] {}});
                }
                firstScene = false;
                break;
            case 'B':
                passes.emplace_back(PostProcessPrime{[] { drawTapQuad(floorPrograms.fp_sixteenTaps); }});
                break;
            case 'V':
                passes.emplace_back(PostProcess{[] { glUseProgram(floorPrograms.fp_sevenTaps); }});
                break;
            case 'P':
                passes.emplace_back(PostProcess{[] { glUseProgram(floorPrograms.fp_oneTap); }});
                break;
            case 'M':
                passes.emplace_back(PostProcessPrime{[] {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    drawTapQuad(floorPrograms.fp_oneTap);
                    glDisable(GL_BLEND);
                }});
                break;
            default:
                std::printf("unknown floor step '%c'\n", step);
                std::exit(1);
        }
    }
    return passes;
}

// One floor frame, framed as drawStillFrame frames a part: reset, clear, the 2-D frame, the
// chain, the quads on the screen, the viewport reset, finished on the GPU.
void drawFloorFrame(const FloorSpec& spec, std::span<const RenderPass> passes) {
    resetFrameState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    projection2D();
    useNoProgram();
    if (!passes.empty()) renderWithPostprocess(passes);
    flatQuads(spec.fl_screenQuads, spec.fl_screenArea);
    resetViewport();
    glFinish();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void frame(benchmark::State& state, const PartBeat* pb) {
    const float beat = pb->pb_x + 16.0f;
    drawStillFrame(beat);
    const std::uint64_t before = allocationCount();
    const auto partStart = std::chrono::steady_clock::now();
    for (auto _ : state) drawStillFrame(beat);
    const double partSeconds = secondsSince(partStart);
    const std::uint64_t allocations = allocationCount() - before;
    const auto frames = static_cast<double>(state.iterations());

    const std::vector<RenderPass> passes = floorPasses(&pb->pb_floor);
    drawFloorFrame(pb->pb_floor, passes);
    const auto floorStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) drawFloorFrame(pb->pb_floor, passes);
    const double floorSeconds = secondsSince(floorStart);

    state.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["floor_ms"] = benchmark::Counter(1000.0 * floorSeconds / frames);
    state.counters["ratio"] = benchmark::Counter(partSeconds / floorSeconds);
}

// ---- single draws ----

// One full-screen draw of the parts' kit beside the flat blended quad the floor draws in its
// place: what one picture, noise layer or pass costs over its trivial stand-in.
struct KitDraw {
    const char* kd_name;
    void (*kd_draw)();
};

void blended(void (*draw)()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw();
    glDisable(GL_BLEND);
}

const KitDraw kitDraws[] = {
    {"flat blended quad (the floor's)", [] { flatQuads(1, 1.0f); }},
    {"black overlay", [] { blackOverlay(0.5f); }},
    {"noise quad",
     [] {
         glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
         noiseQuad(3.0f);
     }},
    {"blended picture nemtorta_dino.png",
     [] { blended([] { drawPicture("nemtorta_dino.png", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f); }); }},
    {"blended picture nebula.jpg",
     [] { blended([] { drawPicture("nebula.jpg", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f); }); }},
    {"opaque picture busz_sutik.jpg",
     [] { drawPicture("busz_sutik.jpg", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f); }},
    {"misztikum picture", [] { misztikumPicture(9000.0f, 0.3f); }},
    {"one-tap pass (the floor's)",
     [] {
         glBindTexture(GL_TEXTURE_2D, pictureNamed("nebula.jpg").tex_object);
         drawTapQuad(floorPrograms.fp_oneTap);
     }},
    {"16-tap pass (the floor's)",
     [] {
         glBindTexture(GL_TEXTURE_2D, pictureNamed("nebula.jpg").tex_object);
         drawTapQuad(floorPrograms.fp_sixteenTaps);
     }},
    {"blur16 pass",
     [] {
         glBindTexture(GL_TEXTURE_2D, pictureNamed("nebula.jpg").tex_object);
         glEnable(GL_TEXTURE_2D);
         blur16Pass(0.8f, 0.3f);
         useNoProgram();
         glDisable(GL_TEXTURE_2D);
     }},
};

// Ten of the draw a frame on the window, framed as a floor frame.
void kitDrawFrame(benchmark::State& state, const KitDraw* draw) {
    for (auto _ : state) {
        resetFrameState();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < 10; ++i) {
            projection2D();
            draw->kd_draw();
        }
        resetViewport();
        glFinish();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    enterDataDirectory();
    runAfterStartUp(WindowSize{1728, 1080}, partBeats[0].pb_x + 16.0f, [] {
        floorPrograms = FloorPrograms{tapProgram(1), tapProgram(7), tapProgram(16)};
        for (const PartBeat& pb : partBeats) {
            char x[16];
            std::snprintf(x, sizeof x, "%g", static_cast<double>(pb.pb_x));
            const std::string name = std::string(pb.pb_part) + "/x:" + x + " (" + pb.pb_what + ")";
            benchmark::RegisterBenchmark(name.c_str(), frame, &pb)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
        for (const KitDraw& draw : kitDraws) {
            benchmark::RegisterBenchmark((std::string("ten draws/") + draw.kd_name).c_str(), kitDrawFrame, &draw)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
