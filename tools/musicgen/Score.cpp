// The composition (see Score.h). The track is in A minor at 130 beats a minute with beat 0 one
// second in; its sections change on beats 0, 16, 32, 48, 64, 80, 112, 144, 160, 176, 192, 208
// and 216, where the pictures change, and it ends on an A major chord at beat 216 that has died
// away before the player stops at beat 219.83.
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Instruments.h"

namespace musicgen {

namespace {

// The chord of one bar: the bass root and the pad's voicing (MIDI numbers).
struct Chord {
    int ch_root;
    std::vector<int> ch_tones;
};

// One melody note, in beats from beat 0.
struct Note {
    double n_beat;
    double n_beats;
    int n_midi;
};

// The mix buses; bass and pads are ducked under the kick before they are summed.
struct Mix {
    StereoBuffer m_kick;
    StereoBuffer m_drums;
    StereoBuffer m_bass;
    StereoBuffer m_pads;
    StereoBuffer m_lead;
    StereoBuffer m_arp;
    StereoBuffer m_fx;
    std::vector<std::int64_t> m_kickFrames;
    Noise m_noise{0x2545f491u};
    std::uint32_t m_seed = 1;
    Noise m_feel{0x1f2e3d4cu};  // the drummer's small deviations in time and strength
};

// "A4" = 69, "C#5" = 73, "Bb3" = 58.
int noteNumber(std::string_view name) {
    static constexpr int fromA[] = {9, 11, 0, 2, 4, 5, 7};
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad note name '" + std::string(name) + "'");
    }
    int pitchClass = fromA[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        pitchClass += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
        throw std::invalid_argument("bad note name '" + std::string(name) + "'");
    }
    return 12 * (name[i] - '0' + 1) + pitchClass;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        result.push_back(text.substr(start, end - start));
        pos = end;
    }
    return result;
}

Chord chord(std::string_view root, std::string_view tones) {
    Chord c{noteNumber(root), {}};
    for (std::string_view tone : words(tones)) {
        c.ch_tones.push_back(noteNumber(tone));
    }
    return c;
}

// A melody written in steps of `stepBeats`: a note name starts a note, "-" holds it one step
// longer, "." is a step of rest, "|" only marks a bar line.
std::vector<Note> melody(double startBeat, double stepBeats, std::string_view steps) {
    std::vector<Note> notes;
    double beat = startBeat;
    bool sounding = false;
    for (std::string_view word : words(steps)) {
        if (word == "|") {
            continue;
        }
        if (word == "-") {
            if (sounding) {
                notes.back().n_beats += stepBeats;
            }
        } else if (word == ".") {
            sounding = false;
        } else {
            notes.push_back(Note{beat, stepBeats, noteNumber(word)});
            sounding = true;
        }
        beat += stepBeats;
    }
    return notes;
}

const Chord& chordAt(const std::vector<Chord>& progression, double begin, double beat) {
    const auto bar = static_cast<std::size_t>((beat - begin) / 4.0);
    return progression[bar % progression.size()];
}

// ---- the sounds ----

const Patch padPatch{7, 30.0, 1.0f, 0.0f, 0.0f, 1500.0, 500.0, 1.5, 0.8, 0.25, 1.2, 0.85f, 0.9, 0.05, 4.3};
const Patch leadPatch{3, 14.0, 0.35f, 0.3f, 0.0f, 2300.0, 3800.0, 0.18, 1.4, 0.004, 0.35, 0.7f, 0.12, 0.13, 5.6};
const Patch bassPatch{1, 0.0, 0.0f, 0.0f, 0.2f, 320.0, 1600.0, 0.07, 1.2, 0.004, 0.12, 0.55f, 0.03, 0.0, 1.0};
const Patch acidPatch{1, 0.0, 0.0f, 0.0f, 0.12f, 260.0, 2800.0, 0.06, 5.5, 0.003, 0.1, 0.5f, 0.025, 0.0, 1.0};
const Patch pluckPatch{2, 9.0, 0.9f, 0.0f, 0.0f, 700.0, 3600.0, 0.07, 1.6, 0.002, 0.14, 0.0f, 0.08, 0.0, 1.0};
const Patch stabPatch{5, 22.0, 0.9f, 0.0f, 0.0f, 1100.0, 4500.0, 0.09, 1.0, 0.002, 0.16, 0.25f, 0.12, 0.0, 1.0};
// The countermelody: a glassy two-saw voice that speaks quickly and fades.
const Patch counterPatch{2, 8.0, 0.8f, 0.0f, 0.0f, 2600.0, 3000.0, 0.15, 1.2, 0.003, 0.45, 0.35f, 0.2, 0.08, 5.0};

Patch withCutoff(Patch patch, double cutoffHz) {
    patch.p_cutoffHz = cutoffHz;
    return patch;
}

// ---- players: each fills [begin, end) beats of one bus ----

void playPads(Mix& m, double begin, double end, const std::vector<Chord>& progression, double cutoffHz, float gain,
              int transpose = 0) {
    const Patch patch = withCutoff(padPatch, cutoffHz);
    for (double bar = begin; bar < end; bar += 4.0) {
        const Chord& c = chordAt(progression, begin, bar);
        for (int tone : c.ch_tones) {
            addNote(m.m_pads, beatFrame(bar), beatFrames(std::min(4.0, end - bar)), tone + transpose, gain, 0.0f, patch,
                    m.m_seed++);
        }
    }
}

enum class BassStyle {
    Offbeat,  // one note on every off-beat eighth
    Rolling,  // three sixteenths after every beat
    Acid,     // a resonant sixteenth line that leaves the beats free for the kick
    Pumping,  // the root on the off-beat eighth, its octave on the sixteenth after
};

// `chordsFrom` is where the progression's first bar lies; notes stop at `end`.
void playBass(Mix& m, double begin, double end, double chordsFrom, const std::vector<Chord>& progression,
              BassStyle style, float gain) {
    // Semitones above the root for each sixteenth of a bar; -1 rests.
    static constexpr int acidLine[16] = {-1, 0, 12, 0, -1, 0, 7, 12, -1, 12, 0, 10, -1, 0, 7, 12};
    for (double beat = begin; beat < end - 1e-9; beat += 1.0) {
        const int root = chordAt(progression, chordsFrom, beat).ch_root;
        switch (style) {
            case BassStyle::Offbeat:
                addNote(m.m_bass, beatFrame(beat + 0.5), beatFrames(0.4), root, gain, 0.0f, bassPatch, m.m_seed++);
                break;
            case BassStyle::Pumping:
                addNote(m.m_bass, beatFrame(beat + 0.5), beatFrames(0.2), root, gain, 0.0f, bassPatch, m.m_seed++);
                addNote(m.m_bass, beatFrame(beat + 0.75), beatFrames(0.15), root + 12, gain * 0.8f, 0.0f, bassPatch,
                        m.m_seed++);
                break;
            case BassStyle::Rolling:
                for (double step = 0.25; step < 1.0; step += 0.25) {
                    addNote(m.m_bass, beatFrame(beat + step), beatFrames(0.15), root, gain, 0.0f, bassPatch,
                            m.m_seed++);
                }
                break;
            case BassStyle::Acid: {
                const int firstStep = (static_cast<int>(beat - chordsFrom) % 4) * 4;
                for (int s = 0; s < 4; ++s) {
                    const int offset = acidLine[firstStep + s];
                    if (offset >= 0) {
                        const float accent = (firstStep + s) % 3 == 1 ? 1.25f : 1.0f;
                        addNote(m.m_bass, beatFrame(beat + s * 0.25), beatFrames(0.18), root + offset, gain * accent,
                                0.0f, acidPatch, m.m_seed++);
                    }
                }
                break;
            }
        }
    }
}

struct Drums {
    bool d_kick;
    bool d_snare;
    bool d_hats;      // closed hats on the sixteenths between the beats
    bool d_open;      // an open hat on every off-beat instead of the closed one
    bool d_clap;      // a clap doubling the snare
    bool d_ghosts;    // quiet snares before some backbeats
    bool d_shaker;    // a soft hat on the beat too, so the hats run in unbroken sixteenths
    bool d_halfTime;  // the snare (and clap) on the third beat only, under an unchanged kick
};

// Peak level of every kick, under the limiter's ceiling with room for the points between samples.
constexpr float kickGain = 0.47f;
constexpr float snareGain = 1.5f;

// A value in [-1, 1) from the drummer's feel.
float feel(Mix& m) { return nextNoise(m.m_feel); }

// A hat a few milliseconds off the grid: the off-beat sixteenths lean late (a light swing) and
// every hit wanders a little; its strength follows the accents with some play.
void humanHat(Mix& m, double beat, int sixteenth, float gain, bool open) {
    static constexpr float accents[4] = {0.75f, 0.8f, 1.0f, 0.65f};
    const double swingMs = sixteenth % 2 == 1 ? 6.0 : 0.0;
    const double jitterMs = 2.5 * static_cast<double>(feel(m));
    const auto shift = static_cast<std::int64_t>(std::llround((swingMs + jitterMs) * 0.001 * sampleRate));
    const float velocity = accents[sixteenth] * (0.9f + 0.25f * feel(m));
    const float pan = sixteenth == 2 ? -0.25f : 0.35f;
    addHat(m.m_drums, beatFrame(beat + sixteenth * 0.25) + shift, gain * velocity, open, pan, m.m_noise);
}

// The drum fill into `line`: sixteenth snares swelling over the last beat; over the last two
// beats before a 16-bar line, ending in thirty-seconds. The clap marks its last hit.
void fill(Mix& m, double line, double beats, float gain) {
    std::vector<double> hits;
    if (beats >= 2.0) {
        for (double at : {0.0, 0.5, 0.75, 1.0, 1.25, 1.5, 1.625, 1.75, 1.875}) {
            hits.push_back(line - 2.0 + at);
        }
    } else {
        for (double at : {0.0, 0.25, 0.5, 0.75}) {
            hits.push_back(line - 1.0 + at);
        }
    }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const float swell = 0.55f + 0.45f * static_cast<float>(i) / static_cast<float>(hits.size() - 1);
        addSnare(m.m_drums, beatFrame(hits[i]), gain * swell * (0.95f + 0.05f * feel(m)), m.m_noise);
    }
    addClap(m.m_drums, beatFrame(hits.back()), gain * 0.8f, m.m_noise);
}

// Beats of the fill leading into `line`: two before a 16-bar line, one before an 8-bar line or
// the end of the span when `fillAtEnd` is set.
double fillBeats(double line, double end, bool fillAtEnd) {
    if (std::fmod(line, 64.0) == 0.0) {
        return 2.0;
    }
    if (std::fmod(line, 32.0) == 0.0 || (fillAtEnd && line == end)) {
        return 1.0;
    }
    return 0.0;
}

// `hatsUntil`: the hats stop there (a break before the next section); the kick goes on.
void playDrums(Mix& m, double begin, double end, Drums drums, bool fillAtEnd = false, double hatsUntil = 1e9) {
    for (double beat = begin; beat < end; beat += 1.0) {
        if (drums.d_kick) {
            addKick(m.m_kick, beatFrame(beat), kickGain);
            m.m_kickFrames.push_back(beatFrame(beat));
        }
        const double nextBar = begin + 4.0 * std::floor((beat - begin) / 4.0) + 4.0;
        const double fillLength = drums.d_snare ? fillBeats(nextBar, end, fillAtEnd) : 0.0;
        if (nextBar <= end && beat >= nextBar - fillLength) {
            if (beat == nextBar - fillLength) {
                fill(m, nextBar, fillLength, snareGain * 1.2f);
            }
            continue;
        }
        const int inBar = static_cast<int>(beat - begin) % 4;
        if (drums.d_snare && (drums.d_halfTime ? inBar == 2 : inBar == 1 || inBar == 3)) {
            const float velocity = snareGain * (inBar == 3 ? 1.0f : 0.93f) * (0.96f + 0.04f * feel(m));
            addSnare(m.m_drums, beatFrame(beat), velocity, m.m_noise);
            if (drums.d_clap) {
                addClap(m.m_drums, beatFrame(beat), velocity * 0.7f, m.m_noise);
            }
        }
        if (drums.d_ghosts && !drums.d_halfTime && inBar == 2 && static_cast<int>((beat - begin) / 4.0) % 2 == 1) {
            addSnare(m.m_drums, beatFrame(beat + 0.75), snareGain * 0.22f, m.m_noise);
        }
        if (drums.d_hats && beat < hatsUntil) {
            if (drums.d_shaker) {
                humanHat(m, beat, 0, 0.2f, false);
            }
            humanHat(m, beat, 1, 0.32f, false);
            humanHat(m, beat, 2, drums.d_open ? 0.24f : 0.36f, drums.d_open);
            humanHat(m, beat, 3, 0.32f, false);
        }
    }
}

// A single kick on its own, for the endings.
void kickHit(Mix& m, double beat) {
    addKick(m.m_kick, beatFrame(beat), kickGain);
    m.m_kickFrames.push_back(beatFrame(beat));
}

// A snare roll swelling towards `end`: sixteenths, then thirty-seconds in its last beat.
void snareRoll(Mix& m, double begin, double end, float gain) {
    for (double beat = begin; beat < end - 1e-9;) {
        const double u = (beat - begin) / (end - begin);
        addSnare(m.m_drums, beatFrame(beat), gain * (0.2f + 0.8f * static_cast<float>(u * u)), m.m_noise);
        beat += end - beat > 1.0 ? 0.25 : 0.125;
    }
}

void crash(Mix& m, double beat, float gain) { addCrash(m.m_drums, beatFrame(beat), gain * 1.25f, m.m_noise); }

void sweep(Mix& m, double begin, double end, bool rising, float gain) {
    addSweep(m.m_fx, beatFrame(begin), beatFrame(end), gain, rising, m.m_noise);
}

void playMelody(Mix& m, StereoBuffer& bus, const std::vector<Note>& notes, const Patch& patch, float gain, float pan,
                int transpose) {
    for (const Note& n : notes) {
        // A hair of space between notes so repeated pitches are heard as new notes.
        addNote(bus, beatFrame(n.n_beat), beatFrames(n.n_beats - 0.03), n.n_midi + transpose, gain, pan, patch,
                m.m_seed++);
    }
}

// Sixteenth arpeggio over the chord tones and their octave, its filter opening from
// `cutoffFromHz` to `cutoffToHz` across the span; `order` picks the rung of the ladder each step.
void playArp(Mix& m, double begin, double end, const std::vector<Chord>& progression, float gain, double cutoffFromHz,
             double cutoffToHz, const int (&order)[8]) {
    int step = 0;
    for (double beat = begin; beat < end - 1e-9; beat += 0.25, ++step) {
        const std::vector<int>& tones = chordAt(progression, begin, beat).ch_tones;
        std::vector<int> ladder(tones.begin(), tones.end());
        for (int tone : tones) {
            ladder.push_back(tone + 12);
        }
        const int tone = ladder[static_cast<std::size_t>(order[step % 8]) % ladder.size()] + 12;
        const double u = (beat - begin) / (end - begin);
        const Patch patch = withCutoff(pluckPatch, cutoffFromHz * std::pow(cutoffToHz / cutoffFromHz, u));
        addNote(m.m_arp, beatFrame(beat), beatFrames(0.2), tone, gain, step % 2 == 0 ? -0.8f : 0.8f, patch, m.m_seed++);
    }
}

constexpr int arpUpDown[8] = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr int arpLeaps[8] = {0, 3, 1, 4, 2, 5, 1, 3};
constexpr int arpRocking[8] = {0, 2, 1, 2, 0, 2, 1, 5};

// Short chord stabs on the given beats.
void stabs(Mix& m, const std::vector<double>& beats, const std::vector<Chord>& progression, double begin, float gain) {
    for (double beat : beats) {
        for (int tone : chordAt(progression, begin, beat).ch_tones) {
            addNote(m.m_arp, beatFrame(beat), beatFrames(0.3), tone + 12, gain, 0.0f, stabPatch, m.m_seed++);
        }
    }
}

void bell(Mix& m, double beat, double beats, std::string_view note, float gain, float pan) {
    addBell(m.m_fx, beatFrame(beat), beatFrames(beats), noteNumber(note), gain, pan);
}

// Lowers the bus under every kick: a 4 ms dip, then a recovery over about a quarter beat.
void duckUnderKicks(StereoBuffer& bus, std::vector<std::int64_t> kicks, float depth) {
    std::sort(kicks.begin(), kicks.end());
    std::size_t next = 0;
    std::int64_t last = -1;
    for (std::size_t n = 0; n < bus.sb_left.size(); ++n) {
        while (next < kicks.size() && kicks[next] <= static_cast<std::int64_t>(n)) {
            last = kicks[next++];
        }
        if (last < 0) {
            continue;
        }
        const double t = static_cast<double>(static_cast<std::int64_t>(n) - last) / sampleRate;
        const double shape = std::min(1.0, t / 0.004) * std::exp(-t / 0.11);
        const auto gain = static_cast<float>(1.0 - depth * shape);
        bus.sb_left[n] *= gain;
        bus.sb_right[n] *= gain;
    }
}

// One full-band section: drums, bass, pads, an optional arpeggio, a lead line and an optional
// countermelody, with a crash on its first beat. Its end can carry a fill, a noise riser, and a
// cut: the bass and pads stop `g_cutBeats` early so the next section lands in a gap.
struct Groove {
    double g_begin;  // beats
    double g_end;
    const std::vector<Chord>* g_chords;
    Drums g_drums;
    BassStyle g_bass;
    float g_bassGain;
    double g_padCutoffHz;
    float g_padGain;
    float g_arpGain;  // 0: no arpeggio
    const int (*g_arpOrder)[8];
    double g_arpFromHz;
    double g_arpToHz;
    const char* g_line;  // the lead, in eighths from g_begin
    float g_leadGain;
    float g_octaveGain;     // the lead doubled an octave up; 0: not doubled
    const char* g_counter;  // the countermelody, in eighths from g_begin; nullptr: none
    float g_counterGain;
    float g_crashGain;
    bool g_fillAtEnd;
    float g_swellGain;  // a riser over the last bar; 0: none
    double g_cutBeats;
    float g_chordStabGain;  // off-beat chord stabs and the pads an octave up; 0: neither
};

void playGroove(Mix& m, const Groove& g) {
    crash(m, g.g_begin, g.g_crashGain);
    playDrums(m, g.g_begin, g.g_end, g.g_drums, g.g_fillAtEnd, g.g_cutBeats >= 4.0 ? g.g_end - 4.0 : 1e9);
    if (g.g_chordStabGain > 0.0f) {
        std::vector<double> offbeats;
        for (double beat = g.g_begin; beat < g.g_end - g.g_cutBeats; beat += 1.0) {
            offbeats.push_back(beat + 0.5);
        }
        stabs(m, offbeats, *g.g_chords, g.g_begin, g.g_chordStabGain);
        // and the pads doubled an octave up: the fullest sound of the track
        playPads(m, g.g_begin, g.g_end - g.g_cutBeats, *g.g_chords, g.g_padCutoffHz * 2.0, g.g_padGain * 0.5f, 12);
    }
    playBass(m, g.g_begin, g.g_end - g.g_cutBeats, g.g_begin, *g.g_chords, g.g_bass, g.g_bassGain);
    playPads(m, g.g_begin, g.g_end - g.g_cutBeats, *g.g_chords, g.g_padCutoffHz, g.g_padGain);
    if (g.g_arpGain > 0.0f) {
        playArp(m, g.g_begin, g.g_end - g.g_cutBeats, *g.g_chords, g.g_arpGain, g.g_arpFromHz, g.g_arpToHz,
                *g.g_arpOrder);
    }
    // A whole-bar cut silences the melodies too: only the kick, the fill and the riser are left.
    const double melodyEnd = g.g_cutBeats >= 4.0 ? g.g_end - g.g_cutBeats : g.g_end;
    const auto until = [melodyEnd](std::vector<Note> notes) {
        std::erase_if(notes, [melodyEnd](const Note& n) { return n.n_beat >= melodyEnd; });
        for (Note& n : notes) {
            n.n_beats = std::min(n.n_beats, melodyEnd - n.n_beat);
        }
        return notes;
    };
    const std::vector<Note> line = until(melody(g.g_begin, 0.5, g.g_line));
    if (g.g_octaveGain > 0.0f) {
        // Two voices sit a little apart in the stereo field.
        playMelody(m, m.m_lead, line, leadPatch, g.g_leadGain, -0.2f, 0);
        playMelody(m, m.m_lead, line, leadPatch, g.g_octaveGain, 0.2f, 12);
    } else {
        playMelody(m, m.m_lead, line, leadPatch, g.g_leadGain, 0.0f, 0);
    }
    if (g.g_counter != nullptr) {
        playMelody(m, m.m_arp, until(melody(g.g_begin, 0.5, g.g_counter)), counterPatch, g.g_counterGain, 0.45f, 0);
    }
    if (g.g_swellGain > 0.0f) {
        sweep(m, g.g_end - 4.0, g.g_end, true, g.g_swellGain);
    }
}

// ---- the arrangement ----

void compose(Mix& m) {
    const Chord am = chord("A2", "A3 C4 E4");
    const Chord f = chord("F2", "A3 C4 F4");
    const Chord c = chord("C3", "G3 C4 E4");
    const Chord g = chord("G2", "G3 B3 D4");
    const Chord dm = chord("D3", "A3 D4 F4");
    const Chord e = chord("E2", "G#3 B3 E4");
    const Chord em = chord("E2", "G3 B3 E4");
    const Chord d = chord("D3", "A3 D4 F#4");
    const Chord aMajor = chord("A2", "A3 C#4 E4 A4");
    const std::vector<Chord> main{am, f, c, g};
    const std::vector<Chord> grid{dm, am, f, e};
    const std::vector<Chord> cube{f, g, em, am};
    const std::vector<Chord> build{f, g, am, e};
    const std::vector<Chord> dice{am, c, d, f};

    const char* hook = "E5 - - A5 - G5 E5 - | F5 - - E5 - C5 - - | E5 - - G5 - E5 C5 - | D5 - B4 - G4 - B4 D5";
    const char* hookAnswer = "E5 - - A5 - G5 E5 - | F5 - - E5 - C5 - - | E5 - G5 - C6 - B5 G5 | A5 - - - - - . .";
    const char* gridLine = "D5 . F5 . A5 - G5 F5 | E5 - C5 - A4 - - . | F5 . A5 . C6 - A5 F5 | G#5 - - - B5 - E5 -";
    const char* cubeLine =
        "C5 - - - A4 - C5 - | D5 - - - B4 - D5 - | E5 - - - G5 - - E5 | A5 - - - - - . . | "
        "C6 - - - A5 - C6 - | D6 - - - B5 - G5 - | E5 - - - G5 - B5 - | A5 - - - - - - .";
    const char* buildLine = "A4 - C5 - F5 - A5 - | B4 - D5 - G5 - B5 - | C5 - E5 - A5 - C6 - | B5 - - - G#5 - - -";
    const char* diceLine =
        "A5 A5 . A5 G5 . E5 . | G5 G5 . G5 E5 . C5 . | F#5 F#5 . F#5 A5 . D6 . | C6 - A5 - F5 - C5 -";
    // Countermelodies: a high line answering the hook in the drop, a falling one under the last
    // statement of the answer.
    const char* dropCounter = ". . . . C6 - B5 - | A5 - . . . . C6 - | G5 - . . . . E6 - | D6 - - - B5 - - -";
    const char* gridCounter = "A5 - - - F5 - - - | E5 - - - C6 - - - | C6 - - - A5 - - - | B5 - - - G#5 - - -";
    const char* lastCounter = "C6 - - - A5 - - - | A5 - - - G5 - - - | G5 - - - E5 - - - | E5 - - - C#6 - - -";

    const Drums kickOnly{true, false, false, false, false, false, false, false};
    const Drums lean{true, true, true, false, false, false, false, false};
    const Drums driving{true, true, true, true, false, false, false, false};
    const Drums full{true, true, true, true, true, true, true, false};
    // The drums that set the later parts apart from the ones around them.
    const Drums halfTime{true, true, true, false, false, false, true, true};
    const Drums noHats{true, true, false, false, true, true, false, false};
    const Drums closedTight{true, true, true, false, true, true, true, false};

    // Before beat 0: a swell into the first chord.
    addSweep(m.m_fx, 0, beatFrame(0.0), 0.15f, true, m.m_noise);

    // Beats 0-16: the fan-club bands appear every four beats; a bell marks each one.
    playPads(m, 0, 16, main, 1000.0, 0.16f);
    playArp(m, 0, 16, main, 0.09f, 350.0, 2200.0, arpUpDown);
    bell(m, 0, 8, "A5", 0.22f, -0.3f);
    bell(m, 4, 8, "C6", 0.22f, 0.3f);
    bell(m, 8, 8, "E6", 0.2f, -0.3f);
    bell(m, 12, 8, "D6", 0.2f, 0.3f);
    sweep(m, 12, 16, true, 0.12f);

    // Beats 16-32: the kick and bass come in under the captions; a stab as each caption lands.
    crash(m, 16, 0.4f);
    playDrums(m, 16, 28, kickOnly);
    playDrums(m, 20, 24, Drums{false, true, false, false, false, false, false, false});
    playDrums(m, 24, 28, Drums{false, true, false, false, true, false, false, false});
    playBass(m, 16, 28, 16, main, BassStyle::Offbeat, 0.32f);
    playPads(m, 16, 32, main, 1300.0, 0.1f);
    playArp(m, 16, 32, main, 0.05f, 1800.0, 2600.0, arpUpDown);
    stabs(m, {16, 17, 18, 20, 21, 24, 25, 26}, main, 16, 0.07f);
    // Beats 28-32: only noise on screen; the kick rests while a roll builds.
    snareRoll(m, 28, 32, 0.4f);
    sweep(m, 28, 32, true, 0.16f);

    // The full-band sections: the atlas, grid, cube and dice parts.
    const Groove grooves[] = {
        // first atlas: the hook over a lean beat; its last bar breaks down to kick and fill
        {32,      48,     &main, lean, BassStyle::Offbeat,
         0.34f,   1700.0, 0.09f, 0.0f, &arpUpDown,
         0.0,     0.0,    hook,  0.2f, 0.0f,
         nullptr, 0.0f,   0.5f,  true, 0.07f,
         4.0,     0.0f},
        // the grid: a darker turn with a rolling bass and no hats, a countermelody over the arpeggio
        {48,
         64,
         &grid,
         Drums{true, true, false, false, false, false, false, false},
         BassStyle::Rolling,
         0.3f,
         1100.0,
         0.09f,
         0.045f,
         &arpRocking,
         900.0,
         2200.0,
         gridLine,
         0.18f,
         0.0f,
         gridCounter,
         0.07f,
         0.5f,
         true,
         0.08f,
         4.0,
         0.0f},
        // the atlas again: the hook with its answer over the arpeggio, open hats, a pumping bass
        {64,      80,     &main,      driving, BassStyle::Pumping,
         0.34f,   2000.0, 0.1f,       0.04f,   &arpUpDown,
         2000.0,  2500.0, hookAnswer, 0.2f,    0.0f,
         nullptr, 0.0f,   0.5f,       true,    0.08f,
         4.0,     0.0f},
        // the first cube part: acid bass and a slower line over a half-time beat
        {80,  112,      &cube, halfTime, BassStyle::Acid, 0.22f, 1100.0, 0.09f, 0.0f, &arpUpDown, 0.0,
         0.0, cubeLine, 0.19f, 0.0f,     nullptr,         0.0f,  0.5f,   true,  0.0f, 2.0,        0.0f},
        // the grid returns with a white flash: the drop, everything at once; the hook doubled an
        // octave up and answered, chord stabs on the off-beats
        {144,    160,  &main, full,  BassStyle::Offbeat, 0.36f, 2800.0, 0.12f, 0.05f, &arpLeaps, 2500.0,
         3500.0, hook, 0.18f, 0.09f, dropCounter,        0.08f, 0.6f,   false, 0.08f, 0.0,       0.05f},
        // the atlas over the grid's chords: the hats leave, the bass pumps, and after the crash
        // the drums and the harmony sink under a filter that opens again on the dice
        {160,     176,    &grid,    noHats, BassStyle::Pumping,
         0.3f,    2400.0, 0.11f,    0.05f,  &arpUpDown,
         2000.0,  3000.0, gridLine, 0.19f,  0.08f,
         nullptr, 0.0f,   0.5f,     true,   0.07f,
         0.0,     0.05f},
        // the dice: a stuttering lead over the acid bass and unbroken closed hats
        {176,    192,      &dice, closedTight, BassStyle::Acid, 0.22f, 1800.0, 0.1f, 0.04f, &arpRocking, 1500.0,
         3000.0, diceLine, 0.18f, 0.0f,        nullptr,         0.0f,  0.5f,   true, 0.08f, 4.0,         0.0f},
        // the last atlas: the hook's answer in two voices over a falling countermelody and a rolling
        // bass, open hats and chord stabs; the harmony starts dark and opens towards the finale
        {192,    208,        &main, driving, BassStyle::Rolling, 0.3f,  2600.0, 0.11f, 0.05f, &arpLeaps, 2500.0,
         3500.0, hookAnswer, 0.18f, 0.08f,   lastCounter,        0.07f, 0.55f,  true,  0.08f, 4.0,       0.05f},
    };
    for (const Groove& groove : grooves) {
        playGroove(m, groove);
    }
    // A zap on every bar of the first cube part and on every off-beat of the dice.
    for (double bar = 80; bar < 112; bar += 4.0) {
        addZap(m.m_fx, beatFrame(bar), 0.05f, static_cast<int>(bar / 4.0) % 2 == 0 ? -0.5f : 0.5f);
    }
    for (double beat = 176; beat < 192; beat += 1.0) {
        addZap(m.m_fx, beatFrame(beat + 0.5), 0.035f, static_cast<int>(beat) % 2 == 0 ? -0.6f : 0.6f);
    }

    // Beats 112-128: the second cube part opens as a breakdown: no drums, the hook on bells
    // while the title fades in.
    crash(m, 112, 0.5f);
    sweep(m, 112, 116, false, 0.12f);
    playPads(m, 112, 128, main, 1500.0, 0.16f);
    for (const Note& n : melody(112, 0.5, hook)) {
        addBell(m.m_fx, beatFrame(n.n_beat), beatFrames(n.n_beats + 1.5), n.n_midi, 0.2f, 0.0f);
    }
    playArp(m, 116, 128, main, 0.06f, 500.0, 1800.0, arpRocking);
    // Beats 128-144: the build towards the drop; the kick stops for the last bar's roll.
    playDrums(m, 128, 140, Drums{true, false, true, false, false, false, false, false});
    playBass(m, 128, 140, 128, build, BassStyle::Offbeat, 0.32f);
    playPads(m, 128, 144, build, 1400.0, 0.1f);
    playArp(m, 128, 144, build, 0.045f, 1200.0, 4000.0, arpUpDown);
    playMelody(m, m.m_lead, melody(128, 0.5, buildLine), leadPatch, 0.18f, 0.0f, 0);
    snareRoll(m, 136, 144, 0.45f);
    sweep(m, 136, 144, true, 0.16f);

    // Beats 208-216: the finale, a cadence onto the dominant while the last picture fades.
    crash(m, 208, 0.55f);
    // The beat thins to the kick under held chords.
    playDrums(m, 208, 212, kickOnly);
    for (double beat = 208; beat < 212; beat += 1.0) {
        const int root = beat < 210 ? f.ch_root : g.ch_root;
        addNote(m.m_bass, beatFrame(beat + 0.5), beatFrames(0.4), root, 0.36f, 0.0f, bassPatch, m.m_seed++);
    }
    for (const Chord* ch : {&f, &g}) {
        const double at = ch == &f ? 208.0 : 210.0;
        for (int tone : ch->ch_tones) {
            addNote(m.m_pads, beatFrame(at), beatFrames(2.0), tone, 0.11f, 0.0f, padPatch, m.m_seed++);
        }
    }
    playPads(m, 212, 216, {e}, 1800.0, 0.1f);
    playMelody(m, m.m_lead, melody(208, 0.5, "C6 - - - D6 - - - | B5 - - - - - - -"), leadPatch, 0.18f, 0.0f, 0);
    snareRoll(m, 212, 216, 0.3f);
    sweep(m, 212, 216, true, 0.14f);

    // Beat 216: the last hit, an A major chord struck short so it has died away before the player
    // stops; the bass sounds the root under the kick's A.
    kickHit(m, 216);
    crash(m, 216, 0.5f);
    const Patch lastChord{7, 30.0, 1.0f, 0.0f, 0.0f, 1800.0, 2500.0, 0.2, 0.8, 0.003, 0.3, 0.0f, 0.2, 0.0, 1.0};
    for (int tone : aMajor.ch_tones) {
        addNote(m.m_pads, beatFrame(216), beatFrames(0.5), tone, 0.16f, 0.0f, lastChord, m.m_seed++);
    }
    addNote(m.m_bass, beatFrame(216), beatFrames(0.5), aMajor.ch_root, 0.34f, 0.0f,
            Patch{1, 0.0, 0.0f, 0.0f, 0.2f, 300.0, 600.0, 0.1, 1.0, 0.004, 0.3, 0.0f, 0.2, 0.0, 1.0}, m.m_seed++);
    bell(m, 216, 3, "A5", 0.14f, -0.3f);
    bell(m, 216, 3, "C#6", 0.1f, 0.3f);
    bell(m, 216, 3, "E6", 0.08f, 0.0f);
}

}  // namespace

StereoBuffer composeTrack() {
    const auto frames = static_cast<std::size_t>(trackSeconds * sampleRate);
    Mix m{makeBuffer(frames), makeBuffer(frames),
          makeBuffer(frames), makeBuffer(frames),
          makeBuffer(frames), makeBuffer(frames),
          makeBuffer(frames), {},
          Noise{0x2545f491u}, 1,
          Noise{0x1f2e3d4cu}};
    compose(m);
    // The harmony's filter marks the part changes: closed over the grid (gliding open in its
    // last bar) and the first cube part, wide open where the atlas returns; in the drop it closes
    // over the second phrase, drums too (all but the kick), opens on the dice's downbeat, and
    // closes again for the last atlas to open over its 16 beats.
    const double open = 20000.0;
    const std::vector<CutoffPoint> harmonyFilter{
        {47.9, open}, {48, 800.0},     {60, 800.0},  {63.9, 3000.0}, {64, open},      {79.9, open},
        {80, 1400.0}, {111.9, 1400.0}, {112, open},  {160.5, open},  {161.5, 1500.0}, {175.9, 1500.0},
        {176, open},  {191.9, open},   {192, 900.0}, {200, 1500.0},  {207.9, open}};
    for (StereoBuffer* bus : {&m.m_pads, &m.m_arp, &m.m_lead}) {
        automateLowPass(*bus, harmonyFilter);
    }
    automateLowPass(m.m_drums, {{160.5, open}, {161.5, 2500.0}, {175.9, 2500.0}, {176, open}});
    duckUnderKicks(m.m_bass, m.m_kickFrames, 0.85f);
    duckUnderKicks(m.m_pads, m.m_kickFrames, 0.6f);
    duckUnderKicks(m.m_arp, m.m_kickFrames, 0.4f);
    // Pads and arpeggio spread wide around the mono kick and bass; the lead gets presence.
    widen(m.m_pads, 2.2f);
    widen(m.m_arp, 1.6f);
    equalise(m.m_lead, EqShape::Peak, 3200.0, 0.9, 2.0);
    equalise(m.m_bass, EqShape::HighPass, 32.0, 0.7, 0.0);

    // The mixing desk: each bus's level and its sends to the two effects. The kick is not on it:
    // it goes straight to the limiter, which never turns it down, so every kick keeps one
    // strength, which the pictures' flashes follow.
    struct Channel {
        const StereoBuffer* c_bus;
        float c_level;
        float c_reverbSend;
        float c_delaySend;
        bool c_breaks;  // falls silent in the bar before a part change
    };
    const Channel desk[] = {
        {&m.m_drums, 1.2f, 0.12f, 0.0f, false}, {&m.m_bass, 1.1f, 0.0f, 0.0f, true},
        {&m.m_pads, 1.3f, 0.35f, 0.0f, true},   {&m.m_lead, 0.9f, 0.25f, 0.3f, true},
        {&m.m_arp, 1.4f, 0.3f, 0.45f, true},    {&m.m_fx, 1.2f, 0.5f, 0.2f, false},
    };
    // The music that breaks (and the effects' returns) goes quiet in the bar before a part change,
    // leaving the kick, the fill and the riser: the next part lands in that gap.
    StereoBuffer master = makeBuffer(frames);
    StereoBuffer reverbSend = makeBuffer(frames);
    StereoBuffer delaySend = makeBuffer(frames);
    for (const Channel& channel : desk) {
        if (channel.c_breaks) {
            mixInto(master, *channel.c_bus, channel.c_level);
        }
        mixInto(reverbSend, *channel.c_bus, channel.c_reverbSend);
        mixInto(delaySend, *channel.c_bus, channel.c_delaySend);
    }
    addReverb(reverbSend, master, 0.82f, 0.35f, 1.0f);
    addPingPongDelay(delaySend, master, beatFrames(0.75), 0.4f, 0.5f);
    std::vector<GainPoint> breaks;
    for (double partChange : {48.0, 64.0, 80.0, 192.0, 208.0}) {
        breaks.insert(
            breaks.end(),
            {{partChange - 4.0, 0.0}, {partChange - 3.75, -18.0}, {partChange - 0.05, -18.0}, {partChange, 0.0}});
    }
    automateGain(master, breaks);
    for (const Channel& channel : desk) {
        if (!channel.c_breaks) {
            mixInto(master, *channel.c_bus, channel.c_level);
        }
    }

    // The master bus. The grid and the first cube part sit a little lower than the atlas around
    // them; the drop is driven harder into the glue compressor, denser as well as louder; then
    // the arc of the whole track as a slow level ride, the music ducked under the kick, the very
    // top rolled off (the cymbals' shimmer stays, their hiss goes), and the limiter that adds the
    // kick and keeps every peak, between samples too, under -2.6 dBFS, which leaves room for the
    // encoder's overshoot.
    automateGain(master, {{47.9, 0.0},
                          {48, -2.0},
                          {63.9, -2.0},
                          {64, 0.0},
                          {79.9, 0.0},
                          {80, -1.5},
                          {111.9, -1.5},
                          {112, 0.0},
                          {143.9, 0.0},
                          {144, 3.0},
                          {191.9, 3.0},
                          {192, 0.0}});
    compressBus(master, -16.0, 1.8, 0.02, 0.2, 9.0);
    automateGain(master, {{-4, -14.0},
                          {0, -13.0},
                          {15.9, -11.0},
                          {16, -8.0},
                          {31.9, -7.0},
                          {32, -4.0},
                          {112, -5.0},
                          {114, -13.0},
                          {128, -10.0},
                          {143.9, -5.0},
                          {144, 0.0},
                          {191.9, 0.0},
                          {192, -2.0},
                          {208, -2.5},
                          {216, -2.5}});
    duckUnderKicks(master, m.m_kickFrames, 0.3f);
    equalise(master, EqShape::LowPass, 15000.0, 0.7, 0.0);
    limitPeaks(master, m.m_kick, 0.74f, 0.025);

    // The last hit dies away; from just before the player stops the stream is digital silence, so
    // a player that runs on never hears anything more.
    const double fadeFrom = 101.4;
    const double silentFrom = 102.2;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        if (t > fadeFrom) {
            const double u = std::min(1.0, (t - fadeFrom) / (silentFrom - fadeFrom));
            const auto gain = static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * u));
            master.sb_left[n] *= gain;
            master.sb_right[n] *= gain;
        }
    }
    return master;
}

}  // namespace musicgen
