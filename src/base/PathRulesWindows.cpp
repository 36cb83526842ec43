// Path separators of Windows.
#include "base/PathRules.h"

// Both slashes separate directories; a drive prefix such as C: stays with the directory part.
bool isPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

char pathSeparator() { return '\\'; }
