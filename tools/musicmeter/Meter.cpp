// The track measured as a listener and a mixing engineer would (see Meter.h).
#include "Meter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <deque>
#include <numbers>
#include <numeric>

namespace musicmeter {

namespace {

constexpr double pi = std::numbers::pi;
using Complex = std::complex<double>;

// Stretches where the whole band plays.
constexpr std::array<std::array<double, 2>, 2> fullSections{{{32, 112}, {144, 208}}};
// 8-bar lines and part changes in the full sections: the drums play into each.
constexpr double fillLines[] = {48, 64, 80, 96, 112, 160, 176, 192, 208};

// Seconds per beat from beatsPerMinute; at 120 bpm this is 0.5 s.
double secondsPerBeat() { return 60.0 / beatsPerMinute; }

// Rounds to the nearest frame and clamps negative times to frame 0.
std::size_t frameAt(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}

// Beat 0 lies at beatZeroSeconds, so a beat maps to a frame through beatSeconds.
std::size_t beatFrame(double beat, int rate) { return frameAt(beatSeconds(beat), rate); }

// The intervals are half-open: beat 112 is outside the first full section and beat 144 is inside
// the second.
bool inFullSection(double beat) {
    return std::any_of(fullSections.begin(), fullSections.end(),
                       [beat](const std::array<double, 2>& s) { return beat >= s[0] && beat < s[1]; });
}

// Uses exact equality, so only whole beats that appear in partChangeBeats as written match.
bool isPartChange(double beat) {
    return std::find(std::begin(partChangeBeats), std::end(partChangeBeats), beat) != std::end(partChangeBeats);
}

// ---- spectra ----

// In-place radix-2 FFT (size a power of two). The products are written out: std::complex's
// operator* checks for infinities and NaNs on every call, which costs more than the transform.
void fft(std::vector<Complex>& a) {
    // n must be a power of two: the bit-reversal loop and the halving stages both depend on it.
    const std::size_t n = a.size();
    // j follows the bit-reversed value of i by adding one from the top bit down; for n = 8, i = 1,
    // 2, 3 give j = 4, 2, 6. Swapping only when i < j moves each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // The twiddle tables are built once, and a stage of length len reads every (n/len)-th entry.
    // The negative sine makes this a forward transform, e^(-2πik/n).
    std::vector<double> cosines(n / 2);
    std::vector<double> sines(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        cosines[k] = std::cos(2.0 * pi * static_cast<double>(k) / static_cast<double>(n));
        sines[k] = -std::sin(2.0 * pi * static_cast<double>(k) / static_cast<double>(n));
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t stride = n / len;
        for (std::size_t i = 0; i < n; i += len) {
            for (std::size_t k = 0; k < len / 2; ++k) {
                const double wr = cosines[k * stride];
                const double wi = sines[k * stride];
                const Complex u = a[i + k];
                const Complex x = a[i + k + len / 2];
                // v is x times the twiddle (wr + i·wi), multiplied out by hand.
                const Complex v(x.real() * wr - x.imag() * wi, x.real() * wi + x.imag() * wr);
                // Butterfly: the upper half gets u + v and the lower half u − v, in place.
                a[i + k] = Complex(u.real() + v.real(), u.imag() + v.imag());
                a[i + k + len / 2] = Complex(u.real() - v.real(), u.imag() - v.imag());
            }
        }
    }
}

// Spectra of both channels of `size` frames from `first`, Hann-windowed, from one complex FFT.
struct ChannelSpectra {
    // Bins 0 to size/2 only; the upper half is the mirror image for real input.
    std::vector<Complex> cs_left;
    std::vector<Complex> cs_right;
};

// Left is packed into the real part and right into the imaginary part, so one FFT serves both
// channels. Frames past the end stay zero, and window must hold at least size values.
ChannelSpectra spectraAt(const Pcm& pcm, std::size_t first, std::size_t size, const std::vector<double>& window) {
    std::vector<Complex> z(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t n = first + i;
        if (n < pcm.pcm_left.size()) {
            z[i] = Complex(pcm.pcm_left[n] * window[i], pcm.pcm_right[n] * window[i]);
        }
    }
    fft(z);
    ChannelSpectra s{std::vector<Complex>(size / 2 + 1), std::vector<Complex>(size / 2 + 1)};
    for (std::size_t k = 0; k <= size / 2; ++k) {
        const Complex a = z[k];
        // Separates the channels by conjugate symmetry: left is (Z[k] + conj Z[N−k])/2 and right
        // is (Z[k] − conj Z[N−k])/(2i). For k = 0 the modulo maps N−k back to bin 0.
        const Complex b = std::conj(z[(size - k) % size]);
        s.cs_left[k] = 0.5 * (a + b);
        s.cs_right[k] = Complex(0.0, -0.5) * (a - b);
    }
    return s;
}

// Periodic Hann window (divided by size, not size−1): for size 4 it is 0, 0.5, 1, 0.5.
std::vector<double> hann(std::size_t size) {
    std::vector<double> w(size);
    for (std::size_t i = 0; i < size; ++i) {
        w[i] = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(size));
    }
    return w;
}

// Band b runs from 22·2^b to 22·2^(b+1) Hz: band 0 covers 22-44 Hz and band 8 covers 5632-11264
// Hz.
constexpr int octaveBands = 9;  // centred on 31 Hz to 8 kHz
constexpr double octaveLowestEdgeHz = 22.0;

// What one short analysis frame holds.
struct FrameFeatures {
    double ff_seconds = 0.0;  // centre of the frame
    // Summed bin power |X|² of both channels per octave band, without normalisation; octaveLevels
    // scales it.
    std::array<double, octaveBands> ff_octaves{};
    double ff_total = 0.0;     // 20 Hz to 20 kHz, both channels
    double ff_low = 0.0;       // below 60 Hz
    double ff_presence = 0.0;  // 2-6 kHz
    double ff_air = 0.0;       // 6-12 kHz
    double ff_top = 0.0;       // 12-20 kHz
    // ff_mid and ff_side hold the power of the (L+R)/2 and (L−R)/2 spectra from 20 Hz to 20 kHz.
    double ff_mid = 0.0;
    double ff_side = 0.0;
    double ff_bassMid = 0.0;  // below 120 Hz
    double ff_bassSide = 0.0;
    std::array<double, 12> ff_chroma{};  // pitch classes from C, 80 Hz to 5 kHz
};

// The band, mid and side energies of a frame (all but its octaves and chroma).
constexpr std::array energyFields{&FrameFeatures::ff_total, &FrameFeatures::ff_low,     &FrameFeatures::ff_presence,
                                  &FrameFeatures::ff_air,   &FrameFeatures::ff_top,     &FrameFeatures::ff_mid,
                                  &FrameFeatures::ff_side,  &FrameFeatures::ff_bassMid, &FrameFeatures::ff_bassSide};

// Adds a frame's energies to a sum.
void addEnergies(FrameFeatures& sum, const FrameFeatures& f) {
    // Walks the pointers to members, so any field added to energyFields is both summed here and
    // averaged in averageFrames.
    for (const auto field : energyFields) sum.*field += f.*field;
}

// 4096-frame frames on a 2048-frame hop overlap by half; at 44100 Hz that is about 93 ms every 46
// ms, with bins 10.77 Hz apart.
constexpr std::size_t frameSize = 4096;
constexpr std::size_t frameHop = 2048;

std::vector<FrameFeatures> analyseFrames(const Pcm& pcm) {
    const double rate = pcm.pcm_rate;
    const std::vector<double> window = hann(frameSize);
    const double binHz = rate / static_cast<double>(frameSize);
    // Bin-to-octave and bin-to-pitch-class tables are built once per analysis; -1 marks a bin that
    // belongs to none.
    std::vector<int> octaveOf(frameSize / 2 + 1, -1);
    std::vector<int> pitchClassOf(frameSize / 2 + 1, -1);
    for (std::size_t k = 1; k <= frameSize / 2; ++k) {
        const double hz = static_cast<double>(k) * binHz;
        // At 44100 Hz, bin 3 (32.3 Hz) gives floor(log2(32.3/22)) = 0, so octave 0; bin 2 (21.5
        // Hz) gives -1 and is left out.
        const int octave = static_cast<int>(std::floor(std::log2(hz / octaveLowestEdgeHz)));
        if (octave >= 0 && octave < octaveBands) {
            octaveOf[k] = octave;
        }
        if (hz >= 80.0 && hz <= 5000.0) {
            // Nearest equal-tempered note number, with 440 Hz as 69; mod 12 makes C class 0, so
            // 261.6 Hz gives note 60 and class 0. hz ≥ 80 keeps the note number positive.
            const long midi = std::lround(69.0 + 12.0 * std::log2(hz / 440.0));
            pitchClassOf[k] = static_cast<int>(midi % 12);
        }
    }
    std::vector<FrameFeatures> frames;
    // Only whole frames are analysed; a tail shorter than frameSize is ignored.
    for (std::size_t first = 0; first + frameSize <= pcm.pcm_left.size(); first += frameHop) {
        const ChannelSpectra s = spectraAt(pcm, first, frameSize, window);
        FrameFeatures f;
        // The frame's centre time is what averageFrames uses to pick frames.
        f.ff_seconds = (static_cast<double>(first) + frameSize / 2.0) / rate;
        for (std::size_t k = 1; k <= frameSize / 2; ++k) {
            const double hz = static_cast<double>(k) * binHz;
            // k starts at 1, so the DC bin is never counted in any band.
            const double power = std::norm(s.cs_left[k]) + std::norm(s.cs_right[k]);
            const double mid = std::norm(0.5 * (s.cs_left[k] + s.cs_right[k]));
            const double side = std::norm(0.5 * (s.cs_left[k] - s.cs_right[k]));
            if (octaveOf[k] >= 0) {
                f.ff_octaves[static_cast<std::size_t>(octaveOf[k])] += power;
            }
            if (hz >= 20.0 && hz <= 20000.0) {
                f.ff_total += power;
                f.ff_mid += mid;
                f.ff_side += side;
            }
            if (hz >= 20.0 && hz < 60.0) {
                f.ff_low += power;
            }
            if (hz >= 20.0 && hz < 120.0) {
                f.ff_bassMid += mid;
                f.ff_bassSide += side;
            }
            // The three upper bands are disjoint and half-open, so a bin counts in at most one of
            // them.
            if (hz >= 2000.0 && hz < 6000.0) {
                f.ff_presence += power;
            } else if (hz >= 6000.0 && hz < 12000.0) {
                f.ff_air += power;
            } else if (hz >= 12000.0 && hz < 20000.0) {
                f.ff_top += power;
            }
            if (pitchClassOf[k] >= 0) {
                // Chroma adds magnitudes (the square root of the mid power), not powers.
                f.ff_chroma[static_cast<std::size_t>(pitchClassOf[k])] += std::sqrt(mid);
            }
        }
        frames.push_back(f);
    }
    return frames;
}

// Features of the frames centred in [fromSeconds, toSeconds), averaged.
FrameFeatures averageFrames(const std::vector<FrameFeatures>& frames, double fromSeconds, double toSeconds) {
    FrameFeatures sum;
    int count = 0;
    for (const FrameFeatures& f : frames) {
        // A frame is picked by its centre alone, so frames that only overlap the span's edges are
        // left out.
        if (f.ff_seconds < fromSeconds || f.ff_seconds >= toSeconds) {
            continue;
        }
        ++count;
        for (std::size_t b = 0; b < octaveBands; ++b) {
            sum.ff_octaves[b] += f.ff_octaves[b];
        }
        addEnergies(sum, f);
        for (std::size_t c = 0; c < 12; ++c) {
            sum.ff_chroma[c] += f.ff_chroma[c];
        }
    }
    // With no frame in the span, every field stays zero, ff_seconds included.
    if (count == 0) {
        return sum;
    }
    const double scale = 1.0 / count;
    for (double& v : sum.ff_octaves) {
        v *= scale;
    }
    for (const auto field : energyFields) {
        sum.*field *= scale;
    }
    for (double& v : sum.ff_chroma) {
        v *= scale;
    }
    return sum;
}

FrameFeatures averageBeats(const std::vector<FrameFeatures>& frames, double fromBeat, double toBeat) {
    return averageFrames(frames, beatSeconds(fromBeat), beatSeconds(toBeat));
}

// Octave-band levels in dBFS of the bands that carry music, floored at -90 dB.
std::array<double, octaveBands> octaveLevels(const FrameFeatures& f) {
    std::array<double, octaveBands> levels{};
    for (std::size_t b = 0; b < octaveBands; ++b) {
        // Dividing by frameSize²/4 puts the summed bin powers on the file's level scale; the -90
        // dB floor keeps an empty band from weighing in at -200.
        levels[b] = std::max(-90.0, powerDb(f.ff_octaves[b] / (frameSize * frameSize / 4.0)));
    }
    return levels;
}

// n must be above zero; with n = 0 this divides by zero.
double rmsDifference(const double* a, const double* b, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return std::sqrt(sum / static_cast<double>(n));
}

// The mean level (dBFS) of the octave bands from 63 Hz to 8 kHz: how well the whole spectrum is
// filled; a band left empty pulls it down however loud the others are.
double fullnessDb(const FrameFeatures& f) {
    const std::array<double, octaveBands> levels = octaveLevels(f);
    // Band 0 (around 31 Hz) is skipped and bands 1-8 are averaged, so a band at the -90 floor
    // lowers the result by an eighth of its gap to the others.
    return std::accumulate(levels.begin() + 1, levels.end(), 0.0) / (octaveBands - 1);
}

// The strongest tone from 35 to 120 Hz over the full sections, from long frames of the mid channel.
double lowPeakHz(const Pcm& pcm) {
    // 32768 frames give bins about 1.35 Hz apart at 44100 Hz; the hop is half a window.
    constexpr std::size_t size = 32768;
    const std::vector<double> window = hann(size);
    std::vector<double> power(size / 2 + 1, 0.0);
    for (const std::array<double, 2>& section : fullSections) {
        const std::size_t end = beatFrame(section[1], pcm.pcm_rate);
        // Only windows that fit wholly inside a section are used, and their powers from both
        // sections add into one spectrum.
        for (std::size_t first = beatFrame(section[0], pcm.pcm_rate); first + size <= end; first += size / 2) {
            const ChannelSpectra s = spectraAt(pcm, first, size, window);
            for (std::size_t k = 0; k <= size / 2; ++k) {
                // L+R is twice the mid signal; the factor of 2 moves every bin equally and does
                // not change where the peak is.
                power[k] += std::norm(s.cs_left[k] + s.cs_right[k]);
            }
        }
    }
    const double binHz = static_cast<double>(pcm.pcm_rate) / size;
    // At 44100 Hz, from = 35/1.35 ≈ 26 and to = 120/1.35 ≈ 89.
    const auto from = static_cast<std::size_t>(35.0 / binHz);
    const auto to = static_cast<std::size_t>(120.0 / binHz);
    std::size_t best = from;
    for (std::size_t k = from; k <= to; ++k) {
        if (power[k] > power[best]) {
            best = k;
        }
    }
    // A parabola through the peak and its neighbours (in dB) places it between bins.
    const double a = powerDb(power[best - 1]);
    const double b = powerDb(power[best]);
    const double c = powerDb(power[best + 1]);
    const double denominator = a - 2.0 * b + c;
    // Vertex of the parabola in bins: with a = -10, b = -6, c = -8 dB the denominator is -6 and
    // the offset is 0.5·(-2)/(-6) ≈ +0.17, towards the louder neighbour.
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return (static_cast<double>(best) + offset) * binHz;
}

// ---- time-domain envelopes ----

struct Biquad {
    // Same layout as the K-weighting biquad: coefficients already divided by a0, feedback
    // subtracted.
    double bq_b0, bq_b1, bq_b2, bq_a1, bq_a2;
};

// Second-order bilinear-transform low-pass; q = 0.707 gives a flat passband, and the gain is 1 at
// 0 Hz.
Biquad lowPass(double hz, double q, double rate) {
    const double w = 2.0 * pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double c = std::cos(w);
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// The high-pass mirror of lowPass, with gain 1 at Nyquist and a double zero at 0 Hz.
Biquad highPass(double hz, double q, double rate) {
    const double w = 2.0 * pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double c = std::cos(w);
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// x is taken by value and filtered in place. Each stage starts from zero state over the whole
// output of the stage before, so two identical stages make a steeper fourth-order slope.
std::vector<double> filtered(std::vector<double> x, const std::vector<Biquad>& chain) {
    for (const Biquad& f : chain) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = f.bq_b0 * v + f.bq_b1 * x1 + f.bq_b2 * x2 - f.bq_a1 * y1 - f.bq_a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return x;
}

// Running sums of squares, so the energy of any span is one subtraction.
std::vector<double> squareSums(const std::vector<double>& x) {
    // sums[n] is the energy of the first n samples, so there are size+1 entries and sums[0] = 0.
    std::vector<double> sums(x.size() + 1, 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        sums[n + 1] = sums[n] + x[n] * x[n];
    }
    return sums;
}

// Both ends are clamped to the array, and a reversed or empty span gives 0; with 101 sums, span
// 90-200 reads 90-100.
double spanEnergy(const std::vector<double>& sums, std::size_t from, std::size_t to) {
    from = std::min(from, sums.size() - 1);
    to = std::min(to, sums.size() - 1);
    return to > from ? sums[to] - sums[from] : 0.0;
}

// Taken by value so the caller's order is kept; empty gives 0, and an even count averages the two
// middle values.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

// Hat onsets in the full sections: the band above 7 kHz jumping up, away from the beats (where
// the kick and snare sit). Fills in the distance from the sixteenth grid and the hats' levels.
void measureHats(const std::vector<double>& mono, int rate, TrackFigures& figures) {
    // Two 7 kHz high-pass stages leave mostly the hats and cymbals.
    const std::vector<double> high = filtered(mono, {highPass(7000.0, 0.707, rate), highPass(7000.0, 0.707, rate)});
    std::vector<double> envelope(high.size());
    // One-pole smoothing of the squared signal with a 1 ms time constant: at 44100 Hz the
    // coefficient is 1 − e^(−1/44.1) ≈ 0.022.
    const double smoothing = 1.0 - std::exp(-1.0 / (0.001 * rate));
    double level = 0.0;
    for (std::size_t n = 0; n < high.size(); ++n) {
        level += smoothing * (high[n] * high[n] - level);
        envelope[n] = level;
    }
    const double sixteenth = secondsPerBeat() / 4.0;
    const auto lookBack = static_cast<std::size_t>(0.020 * rate);
    const auto peakSpan = static_cast<std::size_t>(0.005 * rate);
    const auto holdOff = static_cast<std::size_t>(0.040 * rate);
    const auto hitSpan = static_cast<std::size_t>(0.010 * rate);
    std::vector<double> offsetsMs;
    std::vector<double> closedLevelsDb;
    for (const std::array<double, 2>& section : fullSections) {
        const std::size_t from = beatFrame(section[0], rate);
        // Keeps n + peakSpan inside the envelope for the max_element search below.
        const std::size_t to = std::min(beatFrame(section[1], rate), envelope.size() - peakSpan);
        // The loudest point of the section sets the floor: a rise quieter than a thousandth of it
        // (-30 dB) is ignored.
        double loudest = 0.0;
        for (std::size_t n = from; n < to; ++n) {
            loudest = std::max(loudest, envelope[n]);
        }
        // The indices hold increasing envelope values, so the front is the minimum of the last
        // lookBack+1 frames.
        std::deque<std::size_t> falling;  // the minimum of the last lookBack frames at the front
        std::size_t quietUntil = from;
        for (std::size_t n = from; n < to; ++n) {
            while (!falling.empty() && falling.front() + lookBack < n) {
                falling.pop_front();
            }
            while (!falling.empty() && envelope[falling.back()] >= envelope[n]) {
                falling.pop_back();
            }
            falling.push_back(n);
            const std::size_t low = falling.front();
            // An onset needs the envelope to be at least 8 times its recent minimum (about 9 dB),
            // outside the hold-off and above the section floor.
            if (n < quietUntil || envelope[n] < 8.0 * envelope[low] || envelope[n] < loudest * 1e-3) {
                continue;
            }
            const auto peakAt = std::max_element(envelope.begin() + static_cast<std::ptrdiff_t>(n),
                                                 envelope.begin() + static_cast<std::ptrdiff_t>(n + peakSpan));
            // The onset is where the envelope first climbs a quarter of the way from that minimum
            // to the peak within the next 5 ms; the scan stops at the latest at n, which is above
            // the quarter mark.
            const double quarter = envelope[low] + 0.25 * (*peakAt - envelope[low]);
            std::size_t onset = low;
            while (envelope[onset] < quarter) {
                ++onset;
            }
            // The 40 ms hold-off runs from the peak, so one hit is not counted twice.
            quietUntil = static_cast<std::size_t>(peakAt - envelope.begin()) + holdOff;
            const double seconds = static_cast<double>(onset) / rate;
            // Nearest sixteenth from beatZeroSeconds: at 120 bpm a sixteenth is 125 ms, so an
            // onset 0.380 s in is slot 3 with a +5 ms offset. Slots on the beat (multiples of 4)
            // and offsets beyond 25 ms are skipped.
            const long slot = std::lround((seconds - beatZeroSeconds) / sixteenth);
            const double offsetMs = (seconds - beatZeroSeconds - static_cast<double>(slot) * sixteenth) * 1000.0;
            if (slot % 4 == 0 || std::fabs(offsetMs) > 25.0) {
                continue;
            }
            offsetsMs.push_back(offsetMs);
            // Odd slots, the sixteenths between the eighths, are taken as closed hats; their level
            // is the high band's energy over 10 ms from the onset.
            if (slot % 2 == 1) {
                double energy = 0.0;
                for (std::size_t k = onset; k < std::min(high.size(), onset + hitSpan); ++k) {
                    energy += high[k] * high[k];
                }
                closedLevelsDb.push_back(powerDb(energy));
            }
        }
    }
    figures.tf_hats = static_cast<int>(offsetsMs.size());
    double meanOffset = 0.0;
    // The mean of absolute offsets, so early and late hits do not cancel; with no hats it stays 0.
    for (double ms : offsetsMs) {
        meanOffset += std::fabs(ms) / static_cast<double>(offsetsMs.size());
    }
    figures.tf_hatMeanOffsetMs = meanOffset;
    double mean = 0.0;
    for (double db : closedLevelsDb) {
        mean += db / static_cast<double>(closedLevelsDb.size());
    }
    double variance = 0.0;
    for (double db : closedLevelsDb) {
        variance += (db - mean) * (db - mean) / static_cast<double>(closedLevelsDb.size());
    }
    // The population standard deviation of the closed-hat levels in dB.
    figures.tf_hatLevelSpreadDb = std::sqrt(variance);
}

// The snare's band (1-5 kHz): how far each hit rises above the moment before it, and how much
// louder the beat before each 8-bar line is than the same beat of an ordinary bar.
void measureSnareAndFills(const std::vector<double>& mono, int rate, TrackFigures& figures) {
    // A 1 kHz high-pass then a 5 kHz low-pass, stored as running sums so each 50 ms span is one
    // subtraction.
    const std::vector<double> sums =
        squareSums(filtered(mono, {highPass(1000.0, 0.707, rate), lowPass(5000.0, 0.707, rate)}));
    const auto window = static_cast<std::size_t>(0.050 * rate);
    std::vector<double> liftsDb;
    for (const std::array<double, 2>& section : fullSections) {
        // Every other beat from one after the section start: the second and fourth beat of each
        // bar when bars start at the section start.
        for (double beat = section[0] + 1.0; beat < section[1]; beat += 2.0) {
            const std::size_t hit = beatFrame(beat, rate);
            const double after = spanEnergy(sums, hit, hit + window);
            const double before = spanEnergy(sums, hit - window, hit);
            // The lift is the energy 50 ms after the hit over the 50 ms before it, in dB.
            liftsDb.push_back(powerDb(after / before));
        }
    }
    // The mean is taken over dB values, not energies.
    figures.tf_snareLiftDb = std::accumulate(liftsDb.begin(), liftsDb.end(), 0.0) / static_cast<double>(liftsDb.size());

    const auto lastBeatEnergy = [&](double line) {
        return spanEnergy(sums, beatFrame(line - 1.0, rate), beatFrame(line, rate));
    };
    for (double line : fillLines) {
        std::vector<double> ordinary;
        for (const std::array<double, 2>& section : fullSections) {
            if (line <= section[0] || line > section[1]) {
                continue;
            }
            for (double bar = section[0] + barBeats; bar <= section[1]; bar += barBeats) {
                const bool eightBarLine = std::fmod(bar, 32.0) == 0.0;
                // Ordinary bars leave out 8-bar lines (multiples of 32 beats), part changes and
                // the section's end; the median of their last-beat energy is the reference.
                if (!eightBarLine && !isPartChange(bar) && bar != section[1]) {
                    ordinary.push_back(lastBeatEnergy(bar));
                }
            }
        }
        // Fill lift is the last beat's energy into the line over that median, in dB.
        figures.tf_fills.push_back(FillFigures{line, powerDb(lastBeatEnergy(line) / median(ordinary))});
    }
}

// Per-bar rhythm: for each sixteenth, the sharpest rise of the level in the band that `band`
// passes near it (dB).
std::vector<std::array<double, 16>> barRhythms(const std::vector<double>& mono, int rate, int bars,
                                               const std::vector<Biquad>& band) {
    const std::vector<double> sums = squareSums(filtered(mono, band));
    const double hopSeconds = 0.010;
    const auto hop = static_cast<std::size_t>(hopSeconds * rate);
    std::vector<double> levels(sums.size() / hop);
    for (std::size_t j = 0; j < levels.size(); ++j) {
        // 10 ms levels; the 1e-9 keeps silence at about -90 dB instead of the -200 floor.
        levels[j] = powerDb(spanEnergy(sums, j * hop, (j + 1) * hop) + 1e-9);
    }
    std::vector<double> rise(levels.size(), 0.0);
    for (std::size_t j = 2; j < levels.size(); ++j) {
        // The rise over the larger of the two previous levels, zero when falling: levels -30, -28,
        // -20 dB give a rise of 8.
        rise[j] = std::max(0.0, levels[j] - std::max(levels[j - 1], levels[j - 2]));
    }
    std::vector<std::array<double, 16>> rhythms(static_cast<std::size_t>(bars));
    for (int bar = 0; bar < bars; ++bar) {
        for (int slot = 0; slot < 16; ++slot) {
            const double seconds = beatSeconds(bar * barBeats + slot * 0.25);
            // Looks from 10 ms before to about 30 ms after each sixteenth, so slightly late onsets
            // still count.
            const auto from = static_cast<std::size_t>(std::max(0.0, (seconds - 0.010) / hopSeconds));
            const auto to = std::min(rise.size(), static_cast<std::size_t>((seconds + 0.030) / hopSeconds) + 1);
            double largest = 0.0;
            for (std::size_t j = from; j < to; ++j) {
                largest = std::max(largest, rise[j]);
            }
            rhythms[static_cast<std::size_t>(bar)][static_cast<std::size_t>(slot)] = largest;
        }
    }
    return rhythms;
}

// Per-bar pattern: the mean-square level (dBFS) of each sixteenth in the band that `band` passes:
// which sounds play on which steps. Levels are floored at -45 dBFS, so the faint tails in a
// band that has nothing to play do not count as changes.
std::vector<std::array<double, 16>> barPatterns(const std::vector<double>& mono, int rate, int bars,
                                                const std::vector<Biquad>& band) {
    const std::vector<double> sums = squareSums(filtered(mono, band));
    std::vector<std::array<double, 16>> patterns(static_cast<std::size_t>(bars));
    for (int bar = 0; bar < bars; ++bar) {
        for (int slot = 0; slot < 16; ++slot) {
            // Bars count from beat 0, 16 sixteenths each.
            const double from = bar * barBeats + slot * 0.25;
            const std::size_t first = beatFrame(from, rate);
            const std::size_t last = beatFrame(from + 0.25, rate);
            // Energy over the number of frames in the sixteenth gives the mean square.
            const double meanSquare = spanEnergy(sums, first, last) / static_cast<double>(last - first);
            patterns[static_cast<std::size_t>(bar)][static_cast<std::size_t>(slot)] =
                std::max(-45.0, powerDb(meanSquare));
        }
    }
    return patterns;
}

double cosine(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    // Cosine of the angle between the vectors; 0 if either is all zeros.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Pearson correlation: the cosine after each vector's mean is removed; a constant vector gives 0.
double correlation(std::vector<double> a, std::vector<double> b) {
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size());
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / static_cast<double>(b.size());
    for (double& v : a) {
        v -= meanA;
    }
    for (double& v : b) {
        v -= meanB;
    }
    return cosine(a, b);
}

// Phrases count as the same when alike in harmony, in sound and in rhythm all at once.
constexpr double sameChroma = 0.95;
// The timbre distance is the RMS difference of octave levels in dB over the phrase's bars.
constexpr double sameTimbreDb = 2.0;
// The rhythm figure is the Pearson correlation of the phrases' rise vectors.
constexpr double sameRhythm = 0.8;

void measurePhrases(const std::vector<FrameFeatures>& frames, const std::vector<double>& mono, int rate,
                    TrackFigures& figures) {
    constexpr int phraseBars = 4;
    // Only whole 4-bar phrases up to lastBeat are compared; leftover bars are ignored.
    const int bars = static_cast<int>(lastBeat / barBeats);
    const int phrases = bars / phraseBars;
    const std::vector<std::array<double, 16>> rhythms = barRhythms(mono, rate, bars, {highPass(150.0, 0.707, rate)});
    std::vector<std::vector<double>> chroma(static_cast<std::size_t>(phrases));
    std::vector<std::vector<double>> timbre(static_cast<std::size_t>(phrases));
    std::vector<std::vector<double>> rhythm(static_cast<std::size_t>(phrases));
    // Each phrase joins its bars' vectors in order: 12 × 4 = 48 chroma values, 9 × 4 = 36 octave
    // levels and 16 × 4 = 64 rises.
    for (int p = 0; p < phrases; ++p) {
        for (int bar = p * phraseBars; bar < (p + 1) * phraseBars; ++bar) {
            const FrameFeatures f = averageBeats(frames, bar * barBeats, (bar + 1) * barBeats);
            double norm = 0.0;
            for (double v : f.ff_chroma) {
                norm += v * v;
            }
            // Each bar's chroma is scaled to unit length, so harmony is compared apart from
            // loudness; a silent bar divides by 1 and stays zero.
            norm = norm > 0.0 ? std::sqrt(norm) : 1.0;
            for (double v : f.ff_chroma) {
                chroma[static_cast<std::size_t>(p)].push_back(v / norm);
            }
            for (double db : octaveLevels(f)) {
                timbre[static_cast<std::size_t>(p)].push_back(db);
            }
            for (double v : rhythms[static_cast<std::size_t>(bar)]) {
                rhythm[static_cast<std::size_t>(p)].push_back(v);
            }
        }
    }
    figures.tf_largestPhraseFamily = 0;
    for (std::size_t p = 0; p < chroma.size(); ++p) {
        // The closest chroma starts at -1, so the first other phrase always becomes the closest;
        // pf_beat is the phrase's first beat.
        PhraseFigures phrase{static_cast<double>(p) * phraseBars * barBeats, {}, -1.0, -1.0, 0.0, 0.0};
        for (std::size_t q = 0; q < chroma.size(); ++q) {
            if (q == p) {
                continue;
            }
            const double c = cosine(chroma[p], chroma[q]);
            const double t = rmsDifference(timbre[p].data(), timbre[q].data(), timbre[p].size());
            const double r = correlation(rhythm[p], rhythm[q]);
            const double beat = static_cast<double>(q) * phraseBars * barBeats;
            // A repeat has to pass all three tests at once.
            if (c >= sameChroma && t <= sameTimbreDb && r >= sameRhythm) {
                phrase.pf_repeatBeats.push_back(beat);
            }
            // The closest phrase is chosen by chroma alone; its timbre and rhythm figures are
            // recorded beside it.
            if (c > phrase.pf_closestChroma) {
                phrase.pf_closestBeat = beat;
                phrase.pf_closestChroma = c;
                phrase.pf_closestTimbreDb = t;
                phrase.pf_closestRhythm = r;
            }
        }
        // Family size is the phrase plus its repeats, the largest over all phrases; repeats are
        // not chained, so A like B and B like C does not make A like C.
        figures.tf_largestPhraseFamily =
            std::max(figures.tf_largestPhraseFamily, 1 + static_cast<int>(phrase.pf_repeatBeats.size()));
        figures.tf_phrases.push_back(phrase);
    }
}

// The smallest change of sound and of onsets that a listener notices: the ordinary bar lines'
// medians are never taken below these, so a track that never varies does not make every small
// change look large.
constexpr double noticeableTimbreDb = 0.5;
// Onset patterns are compared in dB over the second half of each bar's sixteenths.
constexpr double noticeableRhythmDb = 1.0;

BarLineChanges barLineChanges(const std::vector<FrameFeatures>& frames, const std::vector<double>& mono, int rate,
                              const std::vector<double>& partChanges) {
    BarLineChanges changes;
    if (partChanges.empty()) {
        return changes;
    }
    // Enough bars to reach two bars past the last part change, which across() reads.
    const int bars = static_cast<int>(partChanges.back() / barBeats) + 2;
    // Each bar is taken over its second half, where the groove has settled: a crash or a hit on
    // the downbeat has rung away by then.
    std::vector<std::array<double, octaveBands>> timbre;
    for (int bar = 0; bar < bars; ++bar) {
        // Averaging starts at the bar's third beat (bar start + 2 beats), so only its second half
        // is used.
        timbre.push_back(octaveLevels(averageBeats(frames, bar * barBeats + 2.0, (bar + 1) * barBeats)));
    }
    // The kick and bass, the snare, chords and lead, the hats and cymbals.
    const std::vector<std::array<double, 16>> rhythmBands[] = {
        barPatterns(mono, rate, bars, {lowPass(150.0, 0.707, rate), lowPass(150.0, 0.707, rate)}),
        barPatterns(mono, rate, bars, {highPass(150.0, 0.707, rate), lowPass(5000.0, 0.707, rate)}),
        barPatterns(mono, rate, bars, {highPass(5000.0, 0.707, rate), highPass(5000.0, 0.707, rate)}),
    };
    std::vector<std::vector<double>> rhythm(static_cast<std::size_t>(bars));
    for (const std::vector<std::array<double, 16>>& band : rhythmBands) {
        for (std::size_t bar = 0; bar < rhythm.size(); ++bar) {
            // Slots 8 to 15 of each band are joined: 3 × 8 = 24 values per bar.
            rhythm[bar].insert(rhythm[bar].end(), band[bar].begin() + 8, band[bar].end());
        }
    }
    struct Distances {
        double d_timbreDb;
        double d_rhythmDb;
    };
    const auto across = [&](double line) {
        const auto groove = static_cast<std::size_t>((line - 2.0 * barBeats) / barBeats);
        const auto first = static_cast<std::size_t>(line / barBeats);
        Distances d{1e9, 1e9};
        for (std::size_t after : {first, first + 1}) {
            d.d_timbreDb =
                std::min(d.d_timbreDb, rmsDifference(timbre[groove].data(), timbre[after].data(), octaveBands));
            d.d_rhythmDb = std::min(d.d_rhythmDb,
                                    rmsDifference(rhythm[groove].data(), rhythm[after].data(), rhythm[after].size()));
        }
        return d;
    };
    std::vector<double> ordinaryBeats;
    std::vector<Distances> ordinary;
    double from = 0.0;
    for (double to : partChanges) {
        // Ordinary lines lie at least two bars after the previous part change and two bars before
        // the next, so across() never reaches over a part change.
        for (double line = from + 2.0 * barBeats; line + 2.0 * barBeats <= to; line += barBeats) {
            ordinaryBeats.push_back(line);
            ordinary.push_back(across(line));
        }
        from = to;
    }
    changes.blc_ordinaryLines = static_cast<int>(ordinary.size());
    std::vector<double> values;
    for (const Distances& d : ordinary) values.push_back(d.d_timbreDb);
    changes.blc_ordinaryTimbreDb = median(values);
    values.clear();
    for (const Distances& d : ordinary) values.push_back(d.d_rhythmDb);
    changes.blc_ordinaryRhythmDb = median(values);
    const double timbreScale = std::max(changes.blc_ordinaryTimbreDb, noticeableTimbreDb);
    const double rhythmScale = std::max(changes.blc_ordinaryRhythmDb, noticeableRhythmDb);
    const auto change = [&](const Distances& d) {
        // The change score is the mean of the two distances, each divided by its scale: sound
        // 1.0/0.5 and onsets 3.0/1.5 give 0.5·(2 + 2) = 2.
        return 0.5 * (d.d_timbreDb / timbreScale + d.d_rhythmDb / rhythmScale);
    };
    values.clear();
    for (const Distances& d : ordinary) values.push_back(change(d));
    changes.blc_ordinaryChange = median(values);
    // A zero median would make every ratio infinite, so 1 is used instead.
    const double changeScale = changes.blc_ordinaryChange > 0.0 ? changes.blc_ordinaryChange : 1.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] / changeScale > changes.blc_largestOrdinaryRatio) {
            changes.blc_largestOrdinaryRatio = values[i] / changeScale;
            changes.blc_largestOrdinaryBeat = ordinaryBeats[i];
        }
    }
    // The same scale octaveLevels uses, so the air levels read on that dB scale.
    const double scale = frameSize * frameSize / 4.0;
    for (double line : partChanges) {
        const Distances d = across(line);
        // Air (6-12 kHz) one beat before the line against one beat after it.
        const FrameFeatures before = averageBeats(frames, line - 1.0, line);
        const FrameFeatures after = averageBeats(frames, line, line + 1.0);
        changes.blc_boundaries.push_back(BoundaryFigures{line, d.d_timbreDb, d.d_rhythmDb, change(d),
                                                         change(d) / changeScale, powerDb(before.ff_air / scale),
                                                         powerDb(after.ff_air / scale)});
    }
    return changes;
}

std::vector<double> monoOf(const Pcm& pcm) {
    std::vector<double> mono(pcm.pcm_left.size());
    for (std::size_t n = 0; n < mono.size(); ++n) {
        // Mono is the mean of the two channels, so a signal in one channel only drops by 6 dB.
        mono[n] = 0.5 * (static_cast<double>(pcm.pcm_left[n]) + pcm.pcm_right[n]);
    }
    return mono;
}

SectionFigures section(const LoudnessSteps& steps, const std::vector<FrameFeatures>& frames, double fromBeat,
                       double toBeat, int rate) {
    // Loudness comes from the frame span of the beats, fullness from the averaged analysis frames.
    return SectionFigures{fromBeat, toBeat, integratedLufs(steps, beatFrame(fromBeat, rate), beatFrame(toBeat, rate)),
                          fullnessDb(averageBeats(frames, fromBeat, toBeat))};
}

}  // namespace

double beatSeconds(double beat) { return beatZeroSeconds + beat * secondsPerBeat(); }

std::vector<double> kickOnsetSeconds(const std::vector<float>& mono, double rate) {
    // Forwards and backwards through the low-pass, so the filtered sound is not shifted in time.
    const std::vector<Biquad> lowPass300{lowPass(300.0, std::sqrt(0.5), rate)};
    // Filtered forwards and then backwards, the phase shifts cancel and the slope doubles, so
    // onsets keep their place in time.
    std::vector<double> low = filtered(std::vector<double>(mono.begin(), mono.end()), lowPass300);
    std::reverse(low.begin(), low.end());
    low = filtered(std::move(low), lowPass300);
    std::reverse(low.begin(), low.end());
    const auto size = static_cast<std::int64_t>(low.size());
    if (size == 0) {
        return {};
    }
    const std::vector<double> sums = squareSums(low);
    // 10 ms energy centred on each frame; near the edges the sum is shorter but still divided by
    // the full window.
    const auto window = static_cast<std::int64_t>(0.010 * rate);
    std::vector<double> energy(low.size());
    for (std::int64_t n = 0; n < size; ++n) {
        const std::int64_t from = std::max<std::int64_t>(0, n - window / 2);
        const std::int64_t to = std::min(size, n + window / 2);
        energy[static_cast<std::size_t>(n)] =
            (sums[static_cast<std::size_t>(to)] - sums[static_cast<std::size_t>(from)]) / static_cast<double>(window);
    }
    const double loudest = *std::max_element(energy.begin(), energy.end());
    const auto riseSpan = static_cast<std::int64_t>(0.015 * rate);
    const auto peakSpan = static_cast<std::int64_t>(0.020 * rate);
    const auto holdOff = static_cast<std::int64_t>(0.100 * rate);
    std::vector<double> onsets;
    // The front holds the minimum of the last riseSpan frames, because later frames pop any larger
    // values from the back.
    std::deque<std::int64_t> rising;  // indices of the last riseSpan frames, energies increasing
    std::int64_t quietUntil = 0;      // no new onset before this frame
    for (std::int64_t n = 0; n < size; ++n) {
        const double now = energy[static_cast<std::size_t>(n)];
        if (!rising.empty() && rising.front() < n - riseSpan) {
            rising.pop_front();
        }
        const bool hit = n >= quietUntil && !rising.empty() &&
                         now - energy[static_cast<std::size_t>(rising.front())] >= 0.45 * loudest;
        if (hit) {
            const auto before = energy.begin() + rising.front();
            const auto peakAt = std::max_element(energy.begin() + n, energy.begin() + std::min(size, n + peakSpan));
            // The onset is the first frame between the minimum and the peak within the next 20 ms
            // that reaches halfway up.
            const double half = 0.5 * (*before + *peakAt);
            const auto halfway = std::find_if(before, peakAt, [half](double e) { return e >= half; });
            onsets.push_back(static_cast<double>(halfway - energy.begin()) / rate);
            // No new onset until 100 ms after this peak.
            quietUntil = (peakAt - energy.begin()) + holdOff;
        }
        while (!rising.empty() && energy[static_cast<std::size_t>(rising.back())] >= now) {
            rising.pop_back();
        }
        rising.push_back(n);
    }
    return onsets;
}

BarLineChanges measureBarLineChanges(const Pcm& pcm, const std::vector<double>& partChanges) {
    // Without a rate, part changes or audio two bars past the last part change, the result is
    // empty.
    if (pcm.pcm_rate <= 0 || partChanges.empty() ||
        pcm.pcm_left.size() < beatFrame(partChanges.back() + 2.0 * barBeats, pcm.pcm_rate)) {
        return {};
    }
    return barLineChanges(analyseFrames(pcm), monoOf(pcm), pcm.pcm_rate, partChanges);
}

TrackFigures measureTrack(const Pcm& pcm) {
    TrackFigures figures;
    const int rate = pcm.pcm_rate;
    figures.tf_rate = rate;
    figures.tf_seconds = static_cast<double>(pcm.pcm_left.size()) / rate;
    // The audio has to reach 2 s past lastBeat, or only the format is reported.
    if (pcm.pcm_left.size() < frameAt(beatSeconds(lastBeat) + 2.0, rate) || rate <= 0) {
        return figures;  // too short to hold the timeline: nothing to measure
    }

    // Levels.
    float samplePeak = 0.0f;
    for (const std::vector<float>* channel : {&pcm.pcm_left, &pcm.pcm_right}) {
        for (float v : *channel) {
            samplePeak = std::max(samplePeak, std::fabs(v));
            // Counts samples at or above full scale in both channels.
            figures.tf_clippedSamples += std::fabs(v) >= 1.0f ? 1 : 0;
        }
    }
    figures.tf_samplePeakDbfs = amplitudeDb(samplePeak);
    figures.tf_truePeakDbtp = amplitudeDb(truePeak(pcm));
    const LoudnessSteps steps = loudnessSteps(pcm);
    figures.tf_integratedLufs = integratedLufs(steps, 0, pcm.pcm_left.size());
    figures.tf_loudnessRangeLu = loudnessRangeLu(steps);

    // The arc.
    const std::vector<FrameFeatures> frames = analyseFrames(pcm);
    double from = 0.0;
    // Each part runs from the previous part change (or beat 0) to the next; nothing after the last
    // part change is reported as a part.
    for (double to : partChangeBeats) {
        figures.tf_parts.push_back(section(steps, frames, from, to, rate));
        from = to;
    }
    // Fixed spans whose loudness difference is printed as the arc.
    figures.tf_middle = section(steps, frames, 32, 112, rate);
    figures.tf_drop = section(steps, frames, 144, 192, rate);

    // The mix.
    FrameFeatures full;
    for (const FrameFeatures& f : frames) {
        // The frame's centre time converted to a beat number.
        const double beat = (f.ff_seconds - beatZeroSeconds) / secondsPerBeat();
        if (inFullSection(beat)) {
            addEnergies(full, f);
        }
    }
    // Only frames in the full sections count towards the mix figures.
    figures.tf_lowSharePercent = 100.0 * full.ff_low / full.ff_total;
    figures.tf_presenceDb = powerDb(full.ff_presence / full.ff_total);
    figures.tf_airDb = powerDb(full.ff_air / full.ff_total);
    figures.tf_topDb = powerDb(full.ff_top / full.ff_total);
    figures.tf_sideMidDb = powerDb(full.ff_side / full.ff_mid);
    figures.tf_bassSideMidDb = powerDb(full.ff_bassSide / full.ff_bassMid);
    figures.tf_lowPeakHz = lowPeakHz(pcm);
    // Cents from A at 55 Hz, folded to the nearest octave so the result lies within ±600: 110 Hz
    // gives 0, 58.27 Hz about +100.
    const double cents = 1200.0 * std::log2(figures.tf_lowPeakHz / 55.0);
    figures.tf_lowPeakCentsFromA = cents - 1200.0 * std::round(cents / 1200.0);

    // Change across the part changes.
    const std::vector<double> mono = monoOf(pcm);
    figures.tf_barLines =
        barLineChanges(frames, mono, rate, std::vector<double>(std::begin(partChangeBeats), std::end(partChangeBeats)));

    // Drums.
    constexpr int decimation = 4;  // plenty for sound below 300 Hz
    // Averaging groups of 4 samples reduces the rate by 4 (44100 to 11025 Hz); that still covers
    // the band below 300 Hz where the kick is found.
    std::vector<float> quarter(mono.size() / decimation);
    for (std::size_t i = 0; i < quarter.size(); ++i) {
        double sum = 0.0;
        for (int j = 0; j < decimation; ++j) {
            sum += mono[i * decimation + static_cast<std::size_t>(j)];
        }
        quarter[i] = static_cast<float>(sum / decimation);
    }
    for (double seconds : kickOnsetSeconds(quarter, static_cast<double>(rate) / decimation)) {
        const double beat = (seconds - beatZeroSeconds) / secondsPerBeat();
        // Each kick is placed on the nearest beat; only those in full sections count, and the
        // worst gap is kept.
        if (!inFullSection(std::round(beat))) {
            continue;
        }
        ++figures.tf_kicks;
        const double offsetMs = (seconds - beatSeconds(std::round(beat))) * 1000.0;
        figures.tf_kickWorstMs = std::max(figures.tf_kickWorstMs, std::fabs(offsetMs));
    }
    measureHats(mono, rate, figures);
    measureSnareAndFills(mono, rate, figures);

    // Repetition.
    measurePhrases(frames, mono, rate, figures);

    // The ending: 10 ms windows from the last hit on.
    const auto window = static_cast<std::size_t>(0.010 * rate);
    // The default if no window after the last beat reaches -50 dBFS.
    figures.tf_belowMinus50Seconds = beatSeconds(lastBeat);
    // -50 dBFS as a linear amplitude, about 0.0032.
    const double minus50 = std::pow(10.0, -50.0 / 20.0);
    const std::size_t quitFrame = frameAt(quitSeconds, rate);
    float tailPeak = 0.0f;
    // 10 ms windows from the last beat: the time kept is the end of the last window whose peak
    // reaches -50 dBFS.
    for (std::size_t first = beatFrame(lastBeat, rate); first < pcm.pcm_left.size(); first += window) {
        float peak = 0.0f;
        for (std::size_t n = first; n < std::min(first + window, pcm.pcm_left.size()); ++n) {
            peak = std::max({peak, std::fabs(pcm.pcm_left[n]), std::fabs(pcm.pcm_right[n])});
            if (n >= quitFrame) {
                // Only samples from quitSeconds on count towards the tail peak.
                tailPeak = std::max({tailPeak, std::fabs(pcm.pcm_left[n]), std::fabs(pcm.pcm_right[n])});
            }
        }
        if (peak >= minus50) {
            figures.tf_belowMinus50Seconds = static_cast<double>(first + window) / rate;
        }
    }
    figures.tf_peakAfterQuitDbfs = amplitudeDb(tailPeak);
    return figures;
}

void printFigures(const TrackFigures& f, std::FILE* out) {
    std::fprintf(out, "format: %d Hz, %.2f s\n", f.tf_rate, f.tf_seconds);
    std::fprintf(out,
                 "levels: integrated %.1f LUFS, loudness range %.1f LU, true peak %.2f dBTP, sample peak %.2f dBFS, "
                 "%ld clipped samples\n",
                 f.tf_integratedLufs, f.tf_loudnessRangeLu, f.tf_truePeakDbtp, f.tf_samplePeakDbfs,
                 f.tf_clippedSamples);
    for (const SectionFigures& s : f.tf_parts) {
        std::fprintf(out, "part beats %3.0f-%3.0f: %6.1f LUFS, fullness %5.1f dB\n", s.sf_fromBeat, s.sf_toBeat,
                     s.sf_lufs, s.sf_fullnessDb);
    }
    // The drop's loudness minus the middle's, in LU.
    std::fprintf(out,
                 "arc: beats 144-192 at %.1f LUFS (fullness %.1f dB) against beats 32-112 at %.1f LUFS (fullness %.1f "
                 "dB): %+.1f LU\n",
                 f.tf_drop.sf_lufs, f.tf_drop.sf_fullnessDb, f.tf_middle.sf_lufs, f.tf_middle.sf_fullnessDb,
                 f.tf_drop.sf_lufs - f.tf_middle.sf_lufs);
    std::fprintf(out,
                 "low end (full sections): %.1f %% below 60 Hz; strongest low tone %.1f Hz, %+.0f cents from an A\n",
                 f.tf_lowSharePercent, f.tf_lowPeakHz, f.tf_lowPeakCentsFromA);
    std::fprintf(out,
                 "mix (full sections): presence 2-6 kHz %.1f dB, air 6-12 kHz %.1f dB, top 12-20 kHz %.1f dB of the "
                 "total; side/mid %.1f dB, below 120 Hz %.1f dB\n",
                 f.tf_presenceDb, f.tf_airDb, f.tf_topDb, f.tf_sideMidDb, f.tf_bassSideMidDb);
    const BarLineChanges& lines = f.tf_barLines;
    std::fprintf(out,
                 "bar lines: %d ordinary, median change: sound %.2f dB, onsets %.2f dB; the most changing %.1fx the "
                 "median (beat %.0f)\n",
                 lines.blc_ordinaryLines, lines.blc_ordinaryTimbreDb, lines.blc_ordinaryRhythmDb,
                 lines.blc_largestOrdinaryRatio, lines.blc_largestOrdinaryBeat);
    for (const BoundaryFigures& b : lines.blc_boundaries) {
        std::fprintf(out,
                     "part change at beat %3.0f: %4.1fx an ordinary bar line (sound %5.2f dB, onsets %5.2f dB); "
                     "6-12 kHz %.1f dB before, %.1f dB at the downbeat (%+.1f dB)\n",
                     b.bf_beat, b.bf_ratio, b.bf_timbreDb, b.bf_rhythmDb, b.bf_topBeforeDb, b.bf_topAfterDb,
                     b.bf_topAfterDb - b.bf_topBeforeDb);
    }
    std::fprintf(out,
                 "drums (full sections): %d kicks, worst %.2f ms off the beat; %d hats, mean %.1f ms off the sixteenth "
                 "grid, closed-hat level spread %.1f dB; snare +%.1f dB in its band at its hits\n",
                 f.tf_kicks, f.tf_kickWorstMs, f.tf_hats, f.tf_hatMeanOffsetMs, f.tf_hatLevelSpreadDb,
                 f.tf_snareLiftDb);
    for (const FillFigures& fill : f.tf_fills) {
        std::fprintf(out, "fill into beat %3.0f: %+.1f dB over an ordinary bar's last beat\n", fill.ff_beat,
                     fill.ff_liftDb);
    }
    for (const PhraseFigures& p : f.tf_phrases) {
        std::fprintf(out,
                     "phrase at beat %3.0f: %zu repeat(s); closest in harmony beat %3.0f (chroma %.3f, timbre %.1f dB, "
                     "rhythm %.2f)\n",
                     p.pf_beat, p.pf_repeatBeats.size(), p.pf_closestBeat, p.pf_closestChroma, p.pf_closestTimbreDb,
                     p.pf_closestRhythm);
    }
    std::fprintf(out, "variation: a 4-bar phrase occurs at most %d time(s)\n", f.tf_largestPhraseFamily);
    std::fprintf(out, "ending: below -50 dBFS from %.2f s; peak from %.1f s to the end %.1f dBFS\n",
                 f.tf_belowMinus50Seconds, quitSeconds, f.tf_peakAfterQuitDbfs);
}

}  // namespace musicmeter
