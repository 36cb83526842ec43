// On Windows the music player plays through "bass.dll", our SDL2 + Ogg Vorbis library built as a
// separate library, loaded at run time by full path and bound by name.
#include <bit>
#include <type_traits>

#include "base/Error.h"
#include "base/PathRules.h"
#include "platform/ExecutablePath.h"
#include "platform/windows/BassLoader.h"

// Empty until loadBass fills it: a call before that is a fault, never a jump through null.
Slot<AudioLibrary> audioLibrary("audioLibrary");
Slot<HMODULE> bassModuleVar("bassModule", nullptr);

namespace {

[[noreturn]] void failLoading(const std::string& detail) { fatalError("fatal error while loading bass.dll" + detail); }

template <typename Function>
Function entryPoint(FARPROC address) {
    return std::bit_cast<Function>(address);
}

}  // namespace

std::string bassLibraryPath() {
    const std::string executable = executablePath();
    std::size_t folderEnd = executable.size();
    while (folderEnd > 0 && !isPathSeparator(executable[folderEnd - 1])) --folderEnd;
    if (folderEnd == 0) return {};
    return executable.substr(0, folderEnd) + "bass.dll";
}

void loadBass() {
    if (bassModuleVar.get() != nullptr) return;
    // By full path only: the system's search order would also try the current directory and PATH,
    // where a planted "bass.dll" must never be picked up.
    const std::string path = bassLibraryPath();
    HMODULE module = path.empty() ? nullptr : LoadLibraryA(path.c_str());
    if (module == nullptr) failLoading("");
    bassModuleVar.set(module);

    AudioLibrary table{};
    forEachAudioEntryPoint(table, [module](const char* name, auto& entry) {
        const FARPROC address = GetProcAddress(module, name);
        // Checked here, while nothing has been called yet, rather than found null at its first use.
        if (address == nullptr) failLoading(std::string(": missing entry point ") + name);
        entry = entryPoint<std::remove_reference_t<decltype(entry)>>(address);
    });
    table.lastErrorText = entryPoint<decltype(table.lastErrorText)>(GetProcAddress(module, bassLastErrorTextExport));
    audioLibrary.set(table);
}

void loadAudioLibrary() { loadBass(); }

void unloadAudioLibrary() {
    HMODULE module = bassModuleVar.get();
    if (module == nullptr) return;
    // A later audioCheckVersion loads it afresh and binds the table again.
    bassModuleVar.set(nullptr);
    FreeLibrary(module);
}
