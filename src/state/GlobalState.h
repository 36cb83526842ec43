// Process-wide state shared by the subsystems: the GL resources of the post-processing chain
// and the drawing kit, and the parameter takes with their per-frame playback on the beat clock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/BeatClock.h"
#include "base/Slot.h"
#include "platform/GL.h"
#include "state/Deferred.h"

// ---- GL resources: created empty, filled once by the start-up, never changed afterwards ----

// The framebuffer object of the post-processing chain.
extern Slot<GLuint> postFramebufferVar;
// The chain's renderbuffer with 32-bit depth storage.
extern Slot<GLuint> postDepthBufferVar;
// The chain's two alternating colour targets: RGBA8 textures of the fitted 8:5 viewport size.
extern Slot<GLuint> postTextureAVar;
extern Slot<GLuint> postTextureBVar;
// The pair (texture A, texture B), in that order.
extern Slot<std::vector<GLuint>> postTexturesVar;
// The one-dimensional RGBA8 lookup texture of the video filter.
extern Slot<GLuint> deformTextureVar;
// The 256 x 256 single-channel texture of the random byte table.
extern Slot<GLuint> noiseTextureVar;
// The lightmap pass's two textures; nothing in the production fills them.
extern Slot<GLuint> lightmapTextureAVar;
extern Slot<GLuint> lightmapTextureBVar;

// ---- Parameter takes and their playback ----

// A range of beats.
struct BeatRange {
    float br_start;
    float br_end;
};

// One single change recorded during a take.
struct TakeChange {
    std::int32_t tc_slot;
    float tc_time;  // beats
    float tc_value;
};

// One recorded parameter event: at pe_time (beats) slot pe_slot (0..7) of parameter pe_name
// takes pe_value. pe_flag marks a slot value captured at a take's start; playback ignores it.
struct ParamEvent {
    float pe_time;
    bool pe_flag;
    std::string pe_name;
    std::int32_t pe_slot;
    float pe_value;
};

inline constexpr int paramSlotCount = 8;
using ParamSlotValues = std::array<float, paramSlotCount>;

// The played values of one parameter.
struct ParamSlots {
    std::int32_t ps_count = paramSlotCount;
    ParamSlotValues ps_values{};
};

using ParamArrays = std::map<std::string, ParamSlots, std::less<>>;

// A take is being recorded (false).
extern Slot<bool> recordingVar;
// The parameter name a take is stored under ("dummy").
extern Slot<std::string> recordingNameVar;
// The current take's beat range ((0, 253.03846): music positions 1000 to 117787 ms).
extern Slot<BeatRange> beatRangeVar;
// The current take's single changes (empty).
extern Slot<std::vector<TakeChange>> takeChangesVar;
// The recorded parameter events, sorted by time (empty); loaded ones are read at their first use.
extern Slot<Deferred<std::vector<ParamEvent>>> paramEvents;
// The events still to be played, in the order they are applied (empty).
extern Slot<std::vector<ParamEvent>> playbackQueueVar;
// The played values: parameter name -> its slots (empty).
extern Slot<ParamArrays> paramArraysVar;
// The slot values a take starts from (all 0.0).
extern Slot<ParamSlotValues> paramSlotsVar;
// Cleared by every restart of playback (all 0.0).
extern Slot<ParamSlotValues> resetSlotsVar;

// Applies, front to back, the events of `queue` due by `beat` (pe_time <= beat; the first event
// not due stops the walk) to paramArraysVar, and answers the events not applied. A due event
// whose slot lies outside 0..7 ends the program (status 1) before anything is written: the one
// place where a slot number is checked.
std::vector<ParamEvent> applyDueEvents(float beat, std::vector<ParamEvent> queue);

// The per-frame tick at one reading of the clock: plays the queued events due by its beat.
void updatePlaybackAt(const MusicClock& clock);
// The per-frame tick: reads the music clock and plays the queued events due by then.
void updatePlayback();

// Restarts playback of paramEvents from range.br_start: forgets the played values, clears
// resetSlotsVar, stores range in beatRangeVar and applies at once the events due by its start.
void resetPlayback(BeatRange range);
