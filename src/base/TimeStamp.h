// Time stamps of backup file names, as UTC text; the state layer's backups and Misc share them.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// The pattern of backup file time stamps.
inline constexpr std::string_view timeStampFormat = "_-_%Y_%m_%d_-_%H_%M_%S";
// t (seconds since the epoch) as UTC in timeStampFormat.
std::string formatTimeStamp(std::time_t t);
// The current time as UTC in timeStampFormat.
std::string timeStamp();
