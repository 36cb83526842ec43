// The loop-playback check of authoring sessions.
#include "demo/Rehearsal.h"

#include "Framework/OpenGL/Base.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "demo/Timeline.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"
#include "state/GlobalState.h"
#include "state/Take.h"
#include "state/Transport.h"

void loopPlaybackCheck() {
    const float positionMs = musicPositionMs();
    const BeatRange range = beatRangeVar.get();
    // The negated comparison also returns when either side is NaN. By the header's rule, a range
    // ending at beat 130 rewinds once the position reaches 61000 ms.
    if (!(msFromBeatZero(positionMs) >= beatsToMs(range.br_end))) return;
    // The take is ended and playback reset while the music is paused, so both are done before the
    // seek.
    withMusicPaused([&] {
        if (recordingVar.get()) {
            recordEvent();
            recordingVar.set(false);
        }
        resetPlayback(range);
        seekToBeat(range.br_start);
    });
}

void rehearsalFrame() {
    // The quit flag is checked first, so a set flag ends the process before any rewind.
    if (quitFlagVar.get()) exitNow();
    loopPlaybackCheck();
}

void invCopyPassEntry() { invCopyPass(); }

void videofilterPassEntry(const std::function<Vec4(float)>& generator) { videofilterPass(generator); }

void keyboardCallbackEntry(Key key, KeyState state, Modifiers modifiers) { keyboardCallback(key, state, modifiers); }

void rehearsalFrameEntry() { rehearsalFrame(); }
