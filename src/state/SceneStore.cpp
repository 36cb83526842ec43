// The files are parsed when loaded, so a bad file is reported where it came from and the old
// content stays usable; saves never truncate what was there before the new text is complete.
#include "state/SceneStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <variant>

#include "Files/Packed.h"
#include "base/TimeStamp.h"
#include "state/TextForm.h"

Slot<SceneMap> sceneStore("sceneStore", {});

void storeScene(const std::string& name) { sceneStore.getMut().insert_or_assign(name, captureScene()); }

void loadScene(const std::string& name) {
    const SceneMap& store = sceneStore.get();
    const auto found = store.find(name);
    if (found == store.end()) {
        std::printf("%s\n", showString("loadScene: scene \"" + name + "\" not found").c_str());
        return;
    }
    setScene(found->second);
}

namespace {

template <typename T>
bool loadRecord(const char* entry, Slot<T>& slot, std::variant<T, ParseFailure> (*read)(std::string_view)) {
    auto result = read(readPackedString(entry));
    if (const auto* failure = std::get_if<ParseFailure>(&result)) {
        std::printf("%s: %s\n", entry, describeParseFailure(*failure).c_str());
        return false;
    }
    slot.set(std::move(std::get<T>(result)));
    return true;
}

[[noreturn]] void cannotWrite(const std::string& path) { fatalError("fatal error: cannot write: " + path); }

// Creates path only if nothing is there yet ("x": never follows or overwrites an existing file)
// and writes text; false when it exists or cannot be made.
bool writeNewFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wx");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        cannotWrite(path);
    }
    return true;
}

void replaceFile(const std::string& path, const std::string& text) {
    std::string temporary;
    for (int n = 0;; ++n) {
        temporary = path + ".tmp" + std::to_string(n);
        if (writeNewFile(temporary, text)) break;
        if (!std::filesystem::exists(temporary) || n == 99) cannotWrite(path);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        cannotWrite(path);
    }
}

std::string writeBackup(const std::string& stem, const std::string& text) {
    const std::string base = stem + timeStamp();
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = n == 1 ? base + ".txt" : base + "_" + std::to_string(n) + ".txt";
        if (writeNewFile(path, text)) return path;
        if (!std::filesystem::exists(path)) cannotWrite(path);
    }
    cannotWrite(base + ".txt");
}

}  // namespace

bool loadParams() { return loadRecord("Rec/params.txt", paramEvents, readParamEvents); }

bool loadStore() { return loadRecord("Rec/store.txt", sceneStore, readSceneMap); }

void saveParams(const std::string& path) { replaceFile(path, showParamEvents(paramEvents.get())); }
void saveParamsToRec() { saveParams("Rec/params.txt"); }
std::string backupParams() { return writeBackup("RecBackup/params", showParamEvents(paramEvents.get())); }

void saveStore(const std::string& path) { replaceFile(path, showSceneMap(sceneStore.get())); }
void saveStoreToRec() { saveStore("Rec/store.txt"); }
std::string backupScenes() { return writeBackup("RecBackup/scenes", showSceneMap(sceneStore.get())); }
