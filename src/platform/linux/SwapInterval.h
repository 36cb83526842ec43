// The GLX side of vertical sync: which of the three swap-control extensions a screen offers.
#pragma once

#include <string>
#include <vector>

// The GLX extensions that set the swap interval, in order of preference.
enum class SwapControl { Ext, Mesa, Sgi, Unavailable };

// The preferred swap control among a screen's GLX extension names.
SwapControl swapControlFor(const std::vector<std::string>& glxExtensions);
