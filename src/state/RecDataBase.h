// The built-in controller recording: the curves captured once against the music that some
// effect strengths follow ("blur" controllers 1 and 21).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// One recorded controller event.
struct Ev {
    float ev_time;   // milliseconds from beat 0 (music position 1000 ms); may be negative
    float ev_value;  // controller value k in 0..127 divided by 127
};

// Controller number -> its events, ordered by time.
using ControllerCurves = std::map<int, std::vector<Ev>>;
// Parameter name -> its controllers' curves.
using RecordedCurves = std::map<std::string, ControllerCurves, std::less<>>;

// The float nearest to k / 127, the recorded value of raw controller value k.
float controllerValue(int k);

// The compiled-in recording: exactly the parameter "blur" with controllers 1 and 21, events
// strictly increasing in time. Builds it afresh on each call (the program calls it once).
RecordedCurves builtinRecording();
