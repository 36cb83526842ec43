// Recorded parameters: the cursors over the built-in recording and the lookups effects make
// every frame.
#include "state/Recording.h"

#include <algorithm>

#include "audio/Audio.h"
#include "audio/BeatClock.h"

namespace {

// Events a cursor walks before it searches instead.
constexpr std::size_t walkLimit = 8;

}  // namespace

EventLookup eventValueAt(float t, std::span<const Ev> events) {
    if (events.empty() || events.front().ev_time > t) return {0.0f, events};
    std::size_t at = 0;
    while (at + 1 < events.size() && events[at + 1].ev_time <= t) ++at;
    return {events[at].ev_value, events.subspan(at)};
}

RecordingCursors cursorsAtStart(const RecordedCurves& recording) {
    RecordingCursors cursors;
    for (const auto& [name, controllers] : recording)
        for (const auto& [controller, events] : controllers)
            cursors[name][controller] = CurveCursor{events, 0};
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
    const float t = positionMs - beatZeroMs;
    // From frame to frame the cursor walks an event or two. When the music was moved back before
    // the cursor's event (a seek, the loop), walking on would answer 0.0; when it was moved far
    // ahead, walking would touch every event passed. Both find the event reached by t anew.
    const std::size_t at = cursor.cc_at;
    const bool movedBack = at < events.size() && t < events[at].ev_time;
    const bool farAhead = at + walkLimit < events.size() && events[at + walkLimit].ev_time <= t;
    if (movedBack || farAhead) {
        const auto after = std::upper_bound(events.begin(), events.end(), t,
                                            [](float time, const Ev& e) { return time < e.ev_time; });
        if (after == events.begin()) {
            cursor.cc_at = 0;
            return 0.0f;
        }
        cursor.cc_at = static_cast<std::size_t>(after - events.begin()) - 1;
        return events[cursor.cc_at].ev_value;
    }
    const EventLookup found = eventValueAt(t, events.subspan(at));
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
