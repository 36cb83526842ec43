// The GL calls a stretch of drawing makes, recorded on their way to the GL library: this program
// defines the entry points the parts and the kit draw with, notes each call while recording, and
// hands it on to the library's own function.
#pragma once

#include <string>
#include <vector>

namespace glcalls {

// One call: the entry point, the name it refers to (the picture of a bound texture, the program
// made current, "program.uniform" of a uniform write) and its numeric arguments in order.
struct GlCall {
    std::string gc_fn;
    std::string gc_name;
    std::vector<double> gc_args;
};

// Starts recording afresh.
void startRecording();
// Stops recording and answers the calls since startRecording.
std::vector<GlCall> stopRecording();

}  // namespace glcalls
