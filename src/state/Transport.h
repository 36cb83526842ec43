// Moving around in the music while authoring: beats to milliseconds, seeking to a beat, and
// running an action with the music paused.
#pragma once

#include <type_traits>

#include "audio/Audio.h"
#include "base/Slot.h"

// Whether the music plays (true from start-up; nothing changes it).
extern Slot<bool> musicPlayingVar;

// ((beat * 60) / 130) * 1000: a beat count as milliseconds, with no 1000 ms offset.
float beatToMs(float beat);
// Moves the music to beatToMs(beat) rounded to the nearest millisecond (halves to even),
// counted from the music's start.
void seekToBeat(float beat);

// Pauses the music (when it plays), runs action, resumes, and answers the action's result. A
// failing action leaves the music paused.
template <typename Action>
auto withMusicPaused(Action&& action) -> decltype(action());

template <typename Action>
auto withMusicPaused(Action&& action) -> decltype(action()) {
    if (!musicPlayingVar.get()) return action();
    musicPause();
    if constexpr (std::is_void_v<decltype(action())>) {
        action();
        musicPlay();
    } else {
        auto result = action();
        musicPlay();
        return result;
    }
}
