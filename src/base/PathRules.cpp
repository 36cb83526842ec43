// Cutting and joining paths with this system's separators.
#include "base/PathRules.h"

PathParts splitPath(std::string_view path) {
    // Walks back to just past the last separator: "a/b.png" stops at 2, giving "a/" and "b.png";
    // with no separator it reaches 0.
    std::size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (!joined.empty() && !isPathSeparator(joined.back())) joined += pathSeparator();
    joined += name;
    return joined;
}
