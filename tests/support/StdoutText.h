// Test support shared by the test programs: what an action prints on standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Everything f writes to standard output while it runs.
template <typename F>
std::string stdoutOf(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
