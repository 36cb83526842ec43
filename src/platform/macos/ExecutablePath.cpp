// macOS: the executable of the application's main bundle.
#include "platform/ExecutablePath.h"

#include <CoreFoundation/CoreFoundation.h>

#include <climits>

// Gives the main bundle's executable as a file-system path, or an empty string when there is no
// bundle, no executable URL or no path that fits.
std::string executablePath() {
    CFBundleRef bundle = CFBundleGetMainBundle();
    if (bundle == nullptr) return {};
    CFURLRef url = CFBundleCopyExecutableURL(bundle);
    if (url == nullptr) return {};
    char path[PATH_MAX];
    // true asks for an absolute path; the call returns false when the path does not fit in
    // PATH_MAX bytes.
    const bool ok = CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path);
    CFRelease(url);
    return ok ? std::string(path) : std::string();
}
