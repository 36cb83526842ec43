// The contact sheet's frame list and its command-line numbers.
#include "FrameList.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// The loop counts in whole integers and converts each one, so the 112 beats (222 / 2 + 1) are
// exact, with no drift from adding 2.0f over and over.
std::vector<float> sheetBeats() {
    std::vector<float> beats;
    for (int beat = 0; beat <= 222; beat += 2) beats.push_back(static_cast<float>(beat));
    return beats;
}

std::string frameFileName(float beat) {
    char name[48];
    // The pattern "%06.2f" is six characters wide with two decimals, zero-padded: 16.5 gives
    // "016.50" and 222 gives "222.00". For beats 0 to 222 the names therefore sort in beat order.
    std::snprintf(name, sizeof name, "beat-%06.2f.png", static_cast<double>(beat));
    return name;
}

std::vector<FrameRequest> frameRequests(const std::vector<float>& beats, bool withSheet) {
    std::vector<FrameRequest> requests;
    // Requested beats keep their command-line order, and each one gets a file. A beat given twice
    // yields two requests with the same file name.
    for (const float beat : beats) requests.push_back(FrameRequest{beat, frameFileName(beat), false});
    if (!withSheet) return requests;
    for (const float beat : sheetBeats()) {
        bool found = false;
        // This marks every request at this beat rather than only the first. A sheet beat that was
        // also requested reuses that frame instead of being drawn a second time.
        for (FrameRequest& request : requests) {
            if (request.fr_beat == beat) {
                request.fr_onSheet = true;
                found = true;
            }
        }
        // A sheet beat that nobody asked for gets no file. It goes after all the requested beats.
        if (!found) requests.push_back(FrameRequest{beat, std::nullopt, true});
    }
    return requests;
}

std::optional<WindowSize> parseSize(std::string_view text) {
    // Only the first 'x' splits the text. In "640x400x3" the height part "400x3" fails the
    // full-consumption check further down.
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    int width = 0;
    int height = 0;
    const std::string_view w = text.substr(0, cross);
    const std::string_view h = text.substr(cross + 1);
    const auto wr = std::from_chars(w.data(), w.data() + w.size(), width);
    const auto hr = std::from_chars(h.data(), h.data() + h.size(), height);
    // A number must use up its whole part. An empty part ("x400"), trailing text ("640px") and an
    // out-of-range int all yield nothing. A leading '-' parses here, but the range check below
    // rejects it.
    if (wr.ec != std::errc{} || wr.ptr != w.data() + w.size() || hr.ec != std::errc{} || hr.ptr != h.data() + h.size())
        return std::nullopt;
    if (width < 16 || height < 16 || width > 8192 || height > 8192) return std::nullopt;
    return WindowSize{width, height};
}

std::optional<float> parseBeat(std::string_view text) {
    // Digits with an optional fraction only: the number reader alone would also take "-0", "1e2"
    // and ".5".
    const auto digits = [](std::string_view part) {
        // The part must be non-empty and hold only the digits 0 to 9.
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto point = text.find('.');
    // When there is no point, substr(0, npos) is the whole text. With a point, both sides must be
    // digits, so "16." and ".5" fail.
    if (!digits(text.substr(0, point)) || (point != std::string_view::npos && !digits(text.substr(point + 1))))
        return std::nullopt;
    float beat = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), beat);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    // The upper bound is inclusive: "222" passes and "222.01" fails. The negated comparison would
    // also turn away a NaN.
    if (!(beat >= 0.0f && beat <= 222.0f)) return std::nullopt;
    return beat;
}
