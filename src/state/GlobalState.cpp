// Process-wide slots of the GL resources and of parameter playback, and the playback tick.
#include "state/GlobalState.h"

#include <string>
#include <utility>

#include "audio/Audio.h"
#include "base/Error.h"

Slot<GLuint> postFramebufferVar("postFramebufferVar");
Slot<GLuint> postDepthBufferVar("postDepthBufferVar");
Slot<GLuint> postTextureAVar("postTextureAVar");
Slot<GLuint> postTextureBVar("postTextureBVar");
Slot<std::vector<GLuint>> postTexturesVar("postTexturesVar");
Slot<GLuint> deformTextureVar("deformTextureVar");
Slot<GLuint> noiseTextureVar("noiseTextureVar");
Slot<GLuint> lightmapTextureAVar("lightmapTextureAVar");
Slot<GLuint> lightmapTextureBVar("lightmapTextureBVar");

Slot<bool> recordingVar("recordingVar", false);
Slot<std::string> recordingNameVar("recordingNameVar", "dummy");
Slot<BeatRange> beatRangeVar("beatRangeVar", BeatRange{0.0f, 253.03846f});
Slot<std::vector<TakeChange>> takeChangesVar("takeChangesVar", {});
// A default Deferred holds an empty vector already, so nothing is pending until a load replaces
// it.
Slot<Deferred<std::vector<ParamEvent>>> paramEvents("paramEvents", {});
Slot<std::vector<ParamEvent>> playbackQueueVar("playbackQueueVar", {});
Slot<ParamArrays> paramArraysVar("paramArraysVar", {});
Slot<ParamSlotValues> paramSlotsVar("paramSlotsVar", ParamSlotValues{});
Slot<ParamSlotValues> resetSlotsVar("resetSlotsVar", ParamSlotValues{});

namespace {

// The slot is checked before paramArraysVar is touched, so a bad event leaves the played values as
// they were when unrecoverableFailure ends the run.
void applyEvent(const ParamEvent& e) {
    if (e.pe_slot < 0 || e.pe_slot >= paramSlotCount)
        unrecoverableFailure("parameter \"" + e.pe_name + "\": slot index " + std::to_string(e.pe_slot) +
                             " is outside the bounds 0 to 7");
    ParamArrays& arrays = paramArraysVar.getMut();
    const auto found = arrays.find(e.pe_name);
    if (found != arrays.end()) {
        found->second.ps_values[static_cast<std::size_t>(e.pe_slot)] = e.pe_value;
        return;
    }
    // A name seen for the first time gets all eight slots at 0.0 except this one. For example,
    // ("blur", slot 3, 0.5) gives blur = [0,0,0,0.5,0,0,0,0].
    ParamSlots slots;
    slots.ps_values[static_cast<std::size_t>(e.pe_slot)] = e.pe_value;
    arrays.emplace(e.pe_name, slots);
}

}  // namespace

// The queue is taken by value and trimmed with one erase after the walk. For example, times 1, 2
// and 5 at beat 2 apply two events and return [5].
std::vector<ParamEvent> applyDueEvents(float beat, std::vector<ParamEvent> queue) {
    std::size_t due = 0;
    // Only "time <= beat" makes an event due: one whose time is not a number never is, and it
    // holds back every event behind it.
    while (due < queue.size() && queue[due].pe_time <= beat) applyEvent(queue[due++]);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(due));
    return queue;
}

void updatePlaybackAt(const MusicClock& clock) {
    std::vector<ParamEvent>& queue = playbackQueueVar.getMut();
    // With nothing queued, the vector is neither moved nor trimmed.
    if (queue.empty()) return;
    queue = applyDueEvents(clock.mc_beat, std::move(queue));
}

void updatePlayback() { updatePlaybackAt(readMusicClock()); }

void resetPlayback(BeatRange range) {
    // The old played values are dropped first, so that only events due by the new start shape the
    // state afterwards.
    paramArraysVar.set({});
    resetSlotsVar.getMut().fill(0.0f);
    // value() runs a pending read here, which may end the run. The events are copied, so
    // paramEvents keeps them for the next restart; paramSlotsVar is left alone.
    playbackQueueVar.set(paramEvents.get().value());
    beatRangeVar.set(range);
    std::vector<ParamEvent>& queue = playbackQueueVar.getMut();
    queue = applyDueEvents(range.br_start, std::move(queue));
}
