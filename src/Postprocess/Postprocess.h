// Frame composition: a frame's list of scene and full-screen passes rendered through one
// framebuffer object and two alternating colour textures into the letterboxed window, plus a
// small library of full-screen effect set-ups and quad drawers for those passes.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// A full-screen pass: the action makes a program current and sets its uniforms; the chain then
// draws the full-screen quad over the latest image and restores the matrices afterwards.
struct PostProcess {
    std::function<void()> pp_action;
};
// A full-screen pass whose action draws its own geometry over the latest image.
struct PostProcessPrime {
    std::function<void()> ppp_action;
};
// A scene pass: the action draws anything over the latest image, with depth available off-screen.
struct NormalRender {
    std::function<void()> nr_action;
};

// One step of a frame's post-processing list; the chain decides everything by the alternative.
using RenderPass = std::variant<PostProcess, PostProcessPrime, NormalRender>;

// An action that sets the viewport of a step (setViewportFitted off-screen, resetViewport last).
using ViewportAction = void (*)();

// Runs the passes in order through the framebuffer object and textures A and B of the global
// slots, the last one into the window; leaves framebuffer 0 bound. An empty list reads no slot
// and makes no GL call. Allocates nothing and creates no GL object.
void renderWithPostprocess(std::span<const RenderPass> passes);
void renderWithPostprocess(std::initializer_list<RenderPass> passes);

// Renders a non-empty list of passes with the given roles (the texture a full-screen pass writes,
// the texture holding the latest image), the framebuffer object bound and set up as
// renderWithPostprocess leaves it. An empty list ends the process with a failure report.
void doAllPostprocessingPrime(GLuint freeTexture, GLuint latestTexture, std::span<const RenderPass> passes);
// doAllPostprocessingPrime with the roles given as the pair (free, latest).
void doAllPostprocessing(std::pair<GLuint, GLuint> roles, std::span<const RenderPass> passes);

// Renders one pass with the given viewport action around its action: see RenderPass's
// alternatives for the state each sets and restores.
void renderPass(const RenderPass& pass, ViewportAction setViewport);

// Emits the four texture-coordinate/vertex pairs of the quad over x and y in [-1, 1] showing the
// whole texture; call it between glBegin(GL_QUADS) and glEnd.
void fullScreenQuad();

// ---- framebuffer completeness ----

// The line reported for a framebuffer status: empty for a complete framebuffer, otherwise the
// label, a space and the status's text (its number when GL named no such status).
std::string framebufferStatusLine(std::string_view label, GLenum status);
// Prints framebufferStatusLine for the bound framebuffer when it is incomplete; the run goes on.
void checkFramebuffer(std::string_view label);
// Whether the chain calls checkFramebuffer at its three points: this system's choice
// (checksFramebuffers); tests switch it to exercise the check points anywhere.
extern Slot<bool> framebufferChecksVar;

// ---- effect set-ups (actions for PostProcess steps) and quad drawers ----

// Height over width of the 8:5 output frame (5/8); vertical offsets are scaled by it.
inline constexpr float designAspect = 5.0f / 8.0f;

// "copy": "tex" := 0.
void copyPass();
// "alpha_multiply": "tex" := 0.
void alphaMultiplyPass();
// "navis": "tex" := 0, "factor", "dx" := step * 0.004, "dy" := dx * designAspect. The first
// argument is not used.
void navisPass(float unused, float factor, float step);
// "blur16b_mix": "tex" := 0, "mixwith" := 1, "dv" (y scaled by designAspect), "dry", "wet".
void blur16bMixPass(float dry, float wet, Vec2 dv);
// "blur16b": "tex" := 0, "dv" (y scaled by designAspect), "fade".
void blur16bPass(float fade, Vec2 dv);
// blur16bPass with fade 1.0.
void blur16bFullPass(Vec2 dv);
// "blur8": "tex" := 0, "dv" (y scaled by designAspect).
void blur8Pass(Vec2 dv);
// "rgb": "tex" := 0, "dv" (y scaled by designAspect).
void rgbPass(Vec2 dv);
// "rainbow_power": "tex" := 0, "center" unscaled, "power".
void rainbowPowerPass(Vec2 center, float power);

// glBegin(GL_QUADS), fullScreenQuad, glEnd.
void drawFullScreenQuad();
// Prints the texture margins "(mx,my)" that fit the 8:5 picture to the window's aspect and draws
// the quad over x and y in [-1, 1] with its texture coordinates inset by them.
void drawAspectFitQuad();
