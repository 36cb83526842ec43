// The built-in recording. Controller 21 of "blur" is kept as captured; controller 1 is rebuilt
// once, when the recording is made, from a short table of fader gestures.
#include "state/RecDataBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace {

// A captured event as stored: time in whole ms from beat 0, raw controller value 0..127.
struct RawEvent {
    int re_ms;
    int re_k;
};

constexpr RawEvent blurController21[] = {
    {-334, 55}, {-322, 56}, {-296, 57}, {-270, 58}, {-231, 59}, {-166, 60}, {297, 59},  {335, 58},
    {361, 57},  {387, 56},  {413, 54},  {439, 53},  {464, 52},  {490, 51},  {516, 50},  {542, 49},
    {567, 48},  {671, 47},  {877, 46},  {2346, 47}, {2371, 48}, {2397, 49}, {2435, 50},
};

// Controller 1 as captured at its two ends: the opening slide from 47 down to rest, and the
// closing drop from 104 to rest, the last event of the recording.
constexpr RawEvent curveOpening[] = {
    {3121, 47}, {3211, 46}, {3223, 45}, {3236, 44}, {3249, 41}, {3262, 39}, {3275, 35},
    {3288, 32}, {3300, 28}, {3313, 25}, {3326, 21}, {3339, 18}, {3352, 15}, {3365, 12},
    {3378, 9},  {3391, 6},  {3404, 4},  {3416, 2},  {3429, 0},
};
constexpr RawEvent curveClosing[] = {
    {96096, 104}, {96106, 91}, {96109, 90}, {96119, 76}, {96122, 74}, {96132, 59},
    {96135, 57},  {96145, 40}, {96148, 38}, {96158, 13}, {96161, 10}, {96171, 0},
};

// Gaps between the messages of a moving fader, in ms, repeated from the start of each gesture:
// mostly one message every 13 ms, with the odd burst and stall.
constexpr int motionGapsMs[] = {13, 13, 12, 13, 14, 13, 10, 3, 13, 13, 13, 12, 13, 26, 13, 13, 1, 29, 13, 14};
constexpr int motionGapCount = static_cast<int>(std::size(motionGapsMs));

// The hardware's limits on one step between neighbouring messages: the fader is pushed up by at
// most 13 and pulled down by at most 25; a message is sent only when the value changes.
constexpr int maxRise = 13;
constexpr int maxFall = 25;
constexpr int topValue = 127;

// One movement of the fader: it leaves rest, sways around a level and returns to rest (0).
struct Gesture {
    int g_startMs;     // time of the first event, ms from beat 0
    int g_events;      // events from the first to the return to 0, both included
    double g_level;    // height swayed around, raw units (the fader stays within 1..126 but for touches)
    int g_topTouches;  // times it is pushed to 127 (at 35%, 50%, 65% of its events)
};

// Controller 1 between its opening and closing. Every row is a full gesture except the last,
// which leads into the closing drop instead of returning to rest by itself. The start times set
// the rests between gestures (the ten longest 1971, 1905, 1417, 825, 592, 540, 476, 438, 426 and
// 426 ms, all others shorter) and put the first and last touch of the top at 55438 and 95694 ms;
// the levels give each 16-beat section the mean value the captured curve has there.
constexpr Gesture curveGestures[] = {
    {5400, 72, 21.8, 0},    {6744, 104, 21.8, 0},   {8413, 64, 63.4, 0},   {9498, 77, 55.2, 0},
    {10771, 66, 59.9, 0},   {12020, 80, 64.5, 0},   {13324, 103, 50.5, 0}, {14975, 102, 61.6, 0},
    {17725, 101, 77.9, 0},  {19467, 81, 69.5, 0},   {20926, 110, 71.6, 0}, {22727, 97, 64.3, 0},
    {24308, 81, 70.5, 0},   {26189, 66, 56.9, 0},   {27330, 95, 69.3, 0},  {28927, 75, 66.8, 0},
    {30205, 115, 68.0, 0},  {32119, 112, 57.9, 0},  {34161, 69, 69.9, 0},  {35367, 111, 58.5, 0},
    {37117, 80, 69.4, 0},   {38482, 105, 72.5, 0},  {40107, 91, 80.9, 0},  {41683, 112, 69.4, 0},
    {45038, 92, 74.3, 0},   {46492, 82, 88.2, 0},   {47844, 105, 99.6, 0}, {49588, 97, 104.9, 0},
    {51122, 114, 81.3, 0},  {53137, 106, 103.3, 0}, {54937, 110, 92.9, 2}, {56740, 130, 87.4, 0},
    {58692, 105, 97.7, 0},  {60374, 75, 104.1, 0},  {61823, 92, 119.0, 0}, {63258, 99, 89.2, 2},
    {64908, 90, 107.1, 1},  {66443, 109, 93.2, 0},  {68203, 102, 81.2, 0}, {69974, 134, 69.8, 1},
    {72040, 115, 89.9, 0},  {73937, 83, 70.9, 0},   {75427, 107, 77.7, 0}, {77228, 78, 81.2, 1},
    {78654, 108, 92.3, 0},  {80445, 98, 82.0, 0},   {82068, 133, 82.2, 0}, {84053, 108, 116.3, 0},
    {85887, 133, 103.4, 2}, {87904, 137, 99.3, 0},  {90113, 124, 95.4, 0}, {92010, 132, 81.6, 1},
    {94026, 79, 68.7, 0},   {95339, 57, 73.8, 2},
};

// A smooth periodic sway in [-1, 1] with period 1 (two parabolas), plain arithmetic so that
// every platform rebuilds the same curve.
double sway(double x) {
    const double f = x - std::floor(x);
    return f < 0.5 ? 16.0 * f * (0.5 - f) : -16.0 * (f - 0.5) * (1.0 - f);
}

// The next value on the way from k toward target: within the step limits, between 1 and
// ceiling (the fader stays off rest and off the top), and never equal to k.
int stepToward(int k, double target, int ceiling) {
    const int wanted = static_cast<int>(std::floor(target - k + 0.5));
    int next = std::clamp(k + std::clamp(wanted, -maxFall, maxRise), 1, ceiling);
    if (next == k) next = (target > k && k < ceiling) || k == 1 ? k + 1 : k - 1;
    return next;
}

// Where a gesture touches the top, the fader is pushed toward it over the events around the
// touch (a tent of this height and half-width), so it arrives there within the rise limit.
constexpr double pushHeight = 200.0;
constexpr int pushHalfWidth = 10;

// Event index of touch number `touch` in a gesture of n events.
int touchIndex(int n, int touch) { return static_cast<int>(std::floor((n - 1) * (0.35 + 0.15 * touch) + 0.5)); }

// Appends one gesture; `gestureIndex` staggers the sway between gestures. `returnsToRest` is
// false for the lead-in to the closing drop: it neither falls back nor ends at 0.
void appendGesture(std::vector<RawEvent>& out, const Gesture& g, int gestureIndex, bool returnsToRest) {
    const int n = g.g_events;
    int ms = g.g_startMs;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) ms += motionGapsMs[(i - 1) % motionGapCount];
        if (returnsToRest && i == n - 1) {
            out.push_back({ms, 0});
            break;
        }
        const double u = static_cast<double>(i) / (n - 1);
        const double envelope = std::min({1.0, u / 0.2, returnsToRest ? (1.0 - u) / 0.3 : 1.0});
        double target = g.g_level * envelope * (1.0 + 0.3 * sway(1.7 * u + 0.37 * gestureIndex));
        bool touches = false;
        for (int touch = 0; touch < g.g_topTouches; ++touch) {
            const int distance = std::abs(i - touchIndex(n, touch));
            touches = touches || distance == 0;
            target = std::max(target, pushHeight * (1.0 - static_cast<double>(distance) / pushHalfWidth));
        }
        // Keep enough height in hand to reach rest by the gesture's last event.
        const int ceiling = returnsToRest ? std::min(topValue - 1, maxFall * (n - 1 - i)) : topValue - 1;
        k = touches ? topValue : stepToward(k, target, ceiling);
        out.push_back({ms, k});
    }
}

std::vector<RawEvent> controller1Events(std::span<const Gesture> gestures) {
    std::vector<RawEvent> events(std::begin(curveOpening), std::end(curveOpening));
    for (std::size_t i = 0; i < gestures.size(); ++i)
        appendGesture(events, gestures[i], static_cast<int>(i), i + 1 < gestures.size());
    events.insert(events.end(), std::begin(curveClosing), std::end(curveClosing));
    return events;
}

std::vector<Ev> toEvents(std::span<const RawEvent> raw) {
    std::vector<Ev> events;
    events.reserve(raw.size());
    for (const RawEvent& e : raw) events.push_back({static_cast<float>(e.re_ms), controllerValue(e.re_k)});
    return events;
}

}  // namespace

float controllerValue(int k) { return static_cast<float>(k) / 127.0f; }

RecordedCurves builtinRecording() {
    ControllerCurves blur;
    blur.emplace(1, toEvents(controller1Events(curveGestures)));
    blur.emplace(21, toEvents(blurController21));
    RecordedCurves recording;
    recording.emplace("blur", std::move(blur));
    return recording;
}
