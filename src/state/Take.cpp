// A take replaces, never merges: within its range the parameter holds exactly what was played.
#include "state/Take.h"

#include <cstdio>
#include <string>

#include "state/TextForm.h"

TimeOrder compareEventTime(const ParamEvent& a, const ParamEvent& b) {
    if (a.pe_time < b.pe_time) return TimeOrder::Less;
    if (a.pe_time == b.pe_time) return TimeOrder::Equal;
    return TimeOrder::Greater;
}

std::vector<ParamEvent> sortEventsByTime(std::vector<ParamEvent> events) {
    std::vector<ParamEvent> merged(events.size());
    // Runs of `width` events merged pairwise from the front, doubling until one run remains.
    for (std::size_t width = 1; width < events.size(); width *= 2) {
        for (std::size_t left = 0; left < events.size(); left += 2 * width) {
            const std::size_t mid = std::min(left + width, events.size());
            const std::size_t end = std::min(left + 2 * width, events.size());
            std::size_t i = left, j = mid, out = left;
            while (i < mid && j < end)
                merged[out++] =
                    std::move(compareEventTime(events[i], events[j]) == TimeOrder::Greater ? events[j++] : events[i++]);
            while (i < mid) merged[out++] = std::move(events[i++]);
            while (j < end) merged[out++] = std::move(events[j++]);
        }
        events.swap(merged);
    }
    return events;
}

namespace {

// The eight slot events of the take's name at its start, in slot order.
void appendSlotEvents(std::vector<ParamEvent>& events, const std::string& name, float start,
                      const ParamSlotValues& values) {
    for (std::int32_t i = 0; i < paramSlotCount; ++i)
        events.push_back(ParamEvent{start, true, name, i, values[static_cast<std::size_t>(i)]});
}

}  // namespace

void recordEvent() {
    const std::vector<TakeChange> changes = takeChangesVar.get();
    const std::string name = recordingNameVar.get();
    const BeatRange range = beatRangeVar.get();
    const ParamSlotValues values = paramSlotsVar.get();
    std::printf("%s\n", showTakeChanges(changes).c_str());
    std::vector<ParamEvent> events;
    // Slot numbers and times are taken as they are: a slot outside 0..7 fails only when played.
    for (const ParamEvent& e : paramEvents.get().value())
        if (!(range.br_start <= e.pe_time && e.pe_time < range.br_end && e.pe_name == name)) events.push_back(e);
    for (const TakeChange& c : changes) events.push_back(ParamEvent{c.tc_time, false, name, c.tc_slot, c.tc_value});
    appendSlotEvents(events, name, range.br_start, values);
    paramEvents.set(sortEventsByTime(std::move(events)));
}

void snapshotSlots() {
    const std::string name = recordingNameVar.get();
    const float start = beatRangeVar.get().br_start;
    const ParamSlotValues values = paramSlotsVar.get();
    std::vector<ParamEvent> events;
    for (const ParamEvent& e : paramEvents.get().value())
        if (!(e.pe_time == start && e.pe_name == name && e.pe_flag)) events.push_back(e);
    appendSlotEvents(events, name, start, values);
    paramEvents.set(sortEventsByTime(std::move(events)));
}
