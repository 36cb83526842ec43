// Path separators of Linux and macOS: only the slash.
#include "base/PathRules.h"

bool isPathSeparator(char c) { return c == '/'; }

char pathSeparator() { return '/'; }
