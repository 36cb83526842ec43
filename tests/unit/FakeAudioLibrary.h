// Kept for the test files that still reach the fake audio library by this path; it lives in
// tests/support.
#pragma once

#include "../support/FakeAudioLibrary.h"
