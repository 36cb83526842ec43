// Vertical sync of the current GL context; each platform supplies its own form.
#pragma once

// Asks the current GL context to swap once per display refresh (interval 1). A context without
// swap control keeps its default; the Windows build then says so in one line on standard output.
void setSwapInterval();
