// Recorded parameters: the cursors over the built-in recording and the lookups effects make
// every frame.
#include "state/Recording.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "base/MathConstants.h"

namespace {

// Events a cursor walks before it searches instead.
constexpr std::size_t walkLimit = 8;

}  // namespace

// Walks one step per event passed and stops on the last of equal times. Example: times 0, 10, 10,
// 20 and t = 10 stop at index 2 and return a rest of two events; t = -5, or an empty span, answers
// 0.0 with the whole span.
EventLookup eventValueAt(float t, std::span<const Ev> events) {
    if (events.empty() || events.front().ev_time > t) return {0.0f, events};
    std::size_t at = 0;
    while (at + 1 < events.size() && events[at + 1].ev_time <= t) ++at;
    return {events[at].ev_value, events.subspan(at)};
}

// Each cursor holds its own copy of the curve's events and starts at index 0.
RecordingCursors cursorsAtStart(const RecordedCurves& recording) {
    RecordingCursors cursors;
    for (const auto& [name, controllers] : recording)
        for (const auto& [controller, events] : controllers) cursors[name][controller] = CurveCursor{events, 0};
    return cursors;
}

Slot<RecordingCursors> recordingsVar("recordingsVar", cursorsAtStart(builtinRecording()));

float recordedValueAtPosition(float positionMs, std::string_view name, int controller) {
    RecordingCursors& recordings = recordingsVar.getMut();
    const auto byName = recordings.find(name);
    if (byName == recordings.end()) return 0.0f;
    const auto byController = byName->second.find(controller);
    if (byController == byName->second.end()) return 0.0f;

    CurveCursor& cursor = byController->second;
    const std::span<const Ev> events(cursor.cc_events);
    const float t = msFromBeatZero(positionMs);
    // From frame to frame the cursor walks an event or two. When the music was moved back before
    // the cursor's event (a seek, the loop), walking on would answer 0.0; when it was moved far
    // ahead, walking would touch every event passed. Both find the event reached by t anew.
    const std::size_t at = cursor.cc_at;
    // An empty curve fails both tests and walks, which answers 0.0 and leaves the cursor at 0;
    // otherwise the walk starts where t is not before the cursor's event, as eventValueAt
    // requires.
    const bool movedBack = at < events.size() && t < events[at].ev_time;
    // Example: with the cursor at 3, events[11] at or before t means a search; when neither test
    // holds, the walk takes at most seven steps.
    const bool farAhead = at + walkLimit < events.size() && events[at + walkLimit].ev_time <= t;
    if (movedBack || farAhead) {
        // The event before the first one after t is the last at or before t, the same one the walk
        // would reach.
        const auto after =
            std::upper_bound(events.begin(), events.end(), t, [](float time, const Ev& e) { return time < e.ev_time; });
        if (after == events.begin()) {
            cursor.cc_at = 0;
            return 0.0f;
        }
        cursor.cc_at = static_cast<std::size_t>(after - events.begin()) - 1;
        return events[cursor.cc_at].ev_value;
    }
    const EventLookup found = eventValueAt(t, events.subspan(at));
    // The rest starts at the reached event: 20 events and a rest of 15 put the cursor at 5.
    cursor.cc_at = events.size() - found.rest.size();
    return found.value;
}

float recordedValue(std::string_view name, int controller) {
    return recordedValueAtPosition(musicPositionMs(), name, controller);
}

std::vector<float> recordedValues(std::string_view name, std::span<const int> controllers) {
    std::vector<float> values;
    values.reserve(controllers.size());
    for (int controller : controllers) values.push_back(recordedValue(name, controller));
    return values;
}

std::vector<float> recordedValues(std::string_view name, std::initializer_list<int> controllers) {
    return recordedValues(name, std::span<const int>(controllers.begin(), controllers.size()));
}

Slot<std::map<std::string, LfoState, std::less<>>> lfoStateVar("lfoStateVar", {});

// floor gives the fraction for negative phases too: phase -0.25 has fraction 0.75 and Saw 0.25.
float waveformValue(Waveform waveform, double phase) {
    if (waveform == Waveform::Sin) return static_cast<float>(0.5 + 0.5 * std::sin(2.0 * piDouble * phase));
    return static_cast<float>(1.0 - (phase - std::floor(phase)));
}

// Each call applies the rate it is given to the whole span since the last update, then stores the
// new time and phase. Example: rate 2, stored time 1000 and phase -2, t = 1500 give -2 + 0.002 *
// (1000 - 1500) = -3.
double lfoPhaseAt(float positionMs, std::string_view name, float rate) {
    auto& states = lfoStateVar.getMut();
    const float t = msFromBeatZero(positionMs);
    const double step = static_cast<double>(rate) * 0.001;
    const auto found = states.find(name);
    const double phase = found == states.end()
                             ? step * (0.0 - static_cast<double>(t))
                             : found->second.lfo_phase + step * static_cast<double>(found->second.lfo_time - t);
    states.insert_or_assign(std::string(name), LfoState{t, phase});
    return phase;
}

double lfoPhase(std::string_view name, float rate) { return lfoPhaseAt(musicPositionMs(), name, rate); }

float lfoPhaseFloat(std::string_view name, float rate) { return static_cast<float>(lfoPhase(name, rate)); }

float lfoValue(Waveform waveform, std::string_view name, int controller) {
    // One position reading serves both the controller lookup and the integration, so the rate and
    // the time span belong to the same moment.
    const float positionMs = musicPositionMs();
    const float v = recordedValueAtPosition(positionMs, name, controller);
    return waveformValue(waveform, lfoPhaseAt(positionMs, name, std::exp(5.0f * (v - 0.5f))));
}

float lfoDrift(std::string_view name, std::string_view stateName, int controller) {
    // The signed rate v - 0.5 turns the phase either way, and the accumulator is named apart from
    // the curve.
    const float positionMs = musicPositionMs();
    return static_cast<float>(
        lfoPhaseAt(positionMs, stateName, recordedValueAtPosition(positionMs, name, controller) - 0.5f));
}
