// Time stamps of backup file names.
#include "base/TimeStamp.h"

std::string formatTimeStamp(std::time_t t) {
    // The one GL thread is the only caller, so the shared result of gmtime is safe here.
    const std::tm* utc = std::gmtime(&t);
    if (utc == nullptr) return {};
    char text[64];
    const std::string format(timeStampFormat);
    const std::size_t n = std::strftime(text, sizeof text, format.c_str(), utc);
    return std::string(text, n);
}

std::string timeStamp() { return formatTimeStamp(std::time(nullptr)); }
