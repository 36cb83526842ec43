// Recorded parameters: effects ask for a curve by parameter name and controller number and get
// its value at the current music position, read through a per-curve cursor.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Slot.h"
#include "state/RecDataBase.h"

// The value of a curve at one time, and the events from the one reached on.
struct EventLookup {
    float value;
    std::span<const Ev> rest;
};

// The value at t (ms from beat 0) of a curve whose first event has not been passed yet: the
// value of the last event at or before t (the last of equal times), 0.0 before the first event.
// `rest` starts at that event, or is all of `events` before the first one. Pure.
EventLookup eventValueAt(float t, std::span<const Ev> events);

// One curve as it is being played: its events and the index of the event the cursor stands on
// (the last one reached; index 0 also while the first event lies ahead).
struct CurveCursor {
    std::vector<Ev> cc_events;
    std::size_t cc_at = 0;
};

// Parameter name -> controller number -> the curve's cursor.
using RecordingCursors = std::map<std::string, std::map<int, CurveCursor>, std::less<>>;

// Every curve of a recording with its cursor at the start.
RecordingCursors cursorsAtStart(const RecordedCurves& recording);

// The recordings being played; created holding the built-in recording.
extern Slot<RecordingCursors> recordingsVar;

// The value of (name, controller) at music position positionMs (ms from the start of the
// music), moving that curve's cursor to the event reached. A position before the cursor's event
// (the music was moved back) finds the event again. Unknown names or controllers answer 0.0 and
// change nothing.
float recordedValueAtPosition(float positionMs, std::string_view name, int controller);

// The value of (name, controller) now: reads the music clock anew on every call.
float recordedValue(std::string_view name, int controller);

// One current value per controller, in the order given; each reads the music clock anew.
std::vector<float> recordedValues(std::string_view name, std::span<const int> controllers);
std::vector<float> recordedValues(std::string_view name, std::initializer_list<int> controllers);

// ---- Low-frequency oscillators whose speed follows a recorded controller ----

enum class Waveform { Sin, Saw };

// A named phase accumulator: the time (ms from beat 0) of its last update and its phase then.
struct LfoState {
    float lfo_time;
    double lfo_phase;  // cycles
};

// Accumulator name -> its state (empty at start-up).
extern Slot<std::map<std::string, LfoState, std::less<>>> lfoStateVar;

// Sin: 0.5 + 0.5 sin(2 pi phase); Saw: 1 - (phase - floor phase), in (0, 1]. Computed in double,
// answered as float.
float waveformValue(Waveform waveform, double phase);
// Integrates rate (cycles per second) over the music time since the accumulator's last update
// (a new name starts as if at phase 0 at beat 0) and answers the new phase. The phase runs
// backwards as the music advances, so Saw rises within each cycle.
double lfoPhaseAt(float positionMs, std::string_view name, float rate);
double lfoPhase(std::string_view name, float rate);
// lfoPhase rounded to float.
float lfoPhaseFloat(std::string_view name, float rate);
// The waveform of the accumulator `name` driven at exp(5 (v - 0.5)) cycles per second, v the
// recorded controller (name, controller): 0.082 to 12.18 cycles per second.
float lfoValue(Waveform waveform, std::string_view name, int controller);
// The phase of accumulator stateName driven at recordedValue(name, controller) - 0.5.
float lfoDrift(std::string_view name, std::string_view stateName, int controller);
