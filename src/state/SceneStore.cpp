// The record files are read from the pack when loaded but parsed at their first use, as the
// slots they replace promise; saves go through a temporary file of their own that replaces the
// target only once the whole text is in it.
#include "state/SceneStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <variant>

#include "Files/Packed.h"
#include "base/PrintableName.h"
#include "base/TimeStamp.h"
#include "platform/FileReplace.h"
#include "state/TextForm.h"

Slot<Deferred<SceneMap>> sceneStore("sceneStore", {});

void storeScene(const std::string& name) { sceneStore.getMut().valueMut().insert_or_assign(name, captureScene()); }

void loadScene(const std::string& name) {
    const SceneMap& store = sceneStore.get().value();
    const auto found = store.find(name);
    if (found == store.end()) {
        std::printf("%s\n", showString("loadScene: scene \"" + name + "\" not found").c_str());
        return;
    }
    setScene(found->second);
}

namespace {

template <typename T>
void loadRecord(const char* entry, Slot<Deferred<T>>& slot, std::variant<T, ParseFailure> (*read)(std::string_view)) {
    std::string text = readPackedString(entry);
    slot.set(Deferred<T>::later([entry, text = std::move(text), read] {
        auto result = read(text);
        if (const auto* failure = std::get_if<ParseFailure>(&result))
            fatalError(std::string("fatal error: ") + entry + ": " + describeParseFailure(*failure));
        return std::move(std::get<T>(result));
    }));
}

[[noreturn]] void cannotWrite(const std::string& path, int errorNumber) {
    fatalError("fatal error: cannot write: " + printableName(path) + " (" + std::strerror(errorNumber) + ")");
}

// Writes text into a file made for it under a name beside path that nothing holds yet (what lies
// under the other names is never followed, truncated or removed), then puts it in path's place.
void replaceFile(const std::string& path, const std::string& text) {
    std::string temporary;
    std::FILE* file = nullptr;
    for (int n = 0; file == nullptr; ++n) {
        temporary = path + ".tmp" + std::to_string(n);
        errno = 0;
        file = createNewFile(temporary);
        if (file == nullptr && (errno != EEXIST || n == 99)) cannotWrite(path, errno);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::remove(temporary.c_str());
        cannotWrite(path, error);
    }
    if (const std::error_code error = replaceFileWith(temporary, path)) {
        std::remove(temporary.c_str());
        cannotWrite(path, error.value());
    }
}

}  // namespace

void loadParams() { loadRecord("Rec/params.txt", paramEvents, readParamEvents); }

void loadStore() { loadRecord("Rec/store.txt", sceneStore, readSceneMap); }

// The whole text is made before the file is touched: a content that does not read ends the run
// with the target as it was.
void saveParams(const std::string& path) { replaceFile(path, showParamEvents(paramEvents.get().value())); }
void saveParamsToRec() { saveParams("Rec/params.txt"); }
void backupParams() { saveParams("RecBackup/params" + timeStamp() + ".txt"); }

void saveStore(const std::string& path) { replaceFile(path, showSceneMap(sceneStore.get().value())); }
void saveStoreToRec() { saveStore("Rec/store.txt"); }
void backupScenes() { saveStore("RecBackup/scenes" + timeStamp() + ".txt"); }
