// The one text form in which the scene store and the recorded parameter events are written and
// read: a printable-ASCII, one-line form of records, vectors, numbers, strings, groups and lists.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/Camera.h"
#include "state/GlobalState.h"
#include "state/Scene.h"

// Context precedence of a written value: 0 alone, as a field, element or map; 11 as a vector
// component (where a negative number is parenthesised).
inline constexpr int topPrecedence = 0;
inline constexpr int componentPrecedence = 11;

// The shortest decimal that reads back as the same float: fixed notation for 0 and magnitudes in
// [0.1, 10^7) ("0.0", "0.65", "1234567.0"), otherwise "d.ddde<exp>" ("5.0e-2", "1.0e7");
// "NaN", "Infinity"; negatives with "-", parenthesised at componentPrecedence.
std::string showFloatAt(float value, int precedence);
// A string literal in double quotes, every character outside printable ASCII escaped.
std::string showString(std::string_view text);
std::string showTargeted(const Targeted& targeted);
std::string showScene(const Scene& scene);
// "fromList [(name,scene),...]" in ascending name order; "fromList []" when empty.
std::string showSceneMap(const SceneMap& map);
// "[(time,flag,name,slot,value),...]": the content of the parameter file.
std::string showParamEvents(const std::vector<ParamEvent>& events);
// "[(slot,time,value),...]": the status line of a take.
std::string showTakeChanges(const std::vector<TakeChange>& changes);
// "UIView" or "CamView".
std::string showViewMode(ViewMode mode);

// Why a text was refused: where (1-based line and column of the offending token) and what.
struct ParseFailure {
    enum class Kind { NoParse, AmbiguousParse };
    Kind pf_kind;
    int pf_line;
    int pf_column;
    std::string pf_what;
};
// "line L, column C: no parse: <what>".
std::string describeParseFailure(const ParseFailure& failure);

// The whole text as a scene map (a later entry of a name replaces an earlier one), or why not.
std::variant<SceneMap, ParseFailure> readSceneMap(std::string_view text);
// The whole text as parameter events, or why not; every event that showParamEvents writes reads
// back (any 32-bit slot, any time including NaN and infinities).
std::variant<std::vector<ParamEvent>, ParseFailure> readParamEvents(std::string_view text);
// The whole text as one placement, or why not.
std::variant<Targeted, ParseFailure> readTargeted(std::string_view text);
// The whole text as a view mode, or why not.
std::variant<ViewMode, ParseFailure> readViewMode(std::string_view text);
