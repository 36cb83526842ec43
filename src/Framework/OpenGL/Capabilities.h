// What the GL driver must offer before the demo starts, and the two facts recorded about it:
// the version and extension checks, the non-power-of-two decision with its command-line options.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/Slot.h"

// Major and minor number of a GL version text; (-1, -1) when the text cannot be read.
struct GLVersion {
    int gv_major;
    int gv_minor;
    bool operator==(const GLVersion&) const = default;
};

// The process's command-line arguments without the program name (GLUT never sees them).
extern Slot<std::vector<std::string>> programArgumentsVar;
// Whether pictures may keep sides that are not powers of two; filled during runFramework.
extern Slot<bool> npotSupportedVar;
// Whether the driver offers multisampling; filled during runFramework.
extern Slot<bool> multisampleVar;

// The option words that forbid non-power-of-two textures, compared after lower-casing.
inline constexpr std::array<std::string_view, 3> atiOptions{"--ati", "--i-have-a-stupid-ati-card", "ati"};
// Required extensions, checked first as one group.
inline constexpr std::array<std::string_view, 4> coreExtensions{
    "GL_ARB_texture_cube_map", "GL_ARB_multitexture", "GL_EXT_multi_draw_arrays", "GL_ARB_vertex_buffer_object"};
// Required extensions, checked only when every core one is present.
inline constexpr std::array<std::string_view, 8> shaderExtensions{
    "GL_ARB_shader_objects",  "GL_ARB_vertex_program",       "GL_ARB_fragment_program",   "GL_ARB_vertex_shader",
    "GL_ARB_fragment_shader", "GL_ARB_shading_language_100", "GL_EXT_framebuffer_object", "GL_ARB_shadow"};

// Keeps argv[1..argc-1] for the option check; main calls it once, before runFramework.
void recordProgramArguments(int argc, const char* const* argv);

// Reads "major.minor..." from a GL_VERSION text (null counts as empty).
GLVersion parseGLVersion(const char* versionText);
// Whether the version is at least 1.2.
bool versionAccepted(GLVersion version);
// Splits an extension text at runs of white space into its names (null gives none).
std::vector<std::string> splitExtensions(const char* extensionsText);
// Whether a name equals one of the listed names exactly, case included.
bool extensionPresent(const std::vector<std::string>& extensions, std::string_view name);
// Whether any argument, lower-cased, equals one of atiOptions.
bool atiModeRequested(const std::vector<std::string>& arguments);
// The error message that lists the missing required extensions.
std::string missingExtensionsError(const std::vector<std::string_view>& missing);

// The whole check on the given GL texts and arguments: raises DemoError for a refused version or
// a missing extension; otherwise fills npotSupportedVar (printing the notice when it is false)
// and multisampleVar.
void checkCapabilities(const char* versionText, const char* extensionsText, const std::vector<std::string>& arguments);
// checkCapabilities on the current context's texts and the recorded program arguments.
void checkOpenGL();
