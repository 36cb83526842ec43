// Named scene snapshots and the two record files: the scene store "Rec/store.txt" and the
// parameter events "Rec/params.txt", saved below the working directory (with time-stamped
// backups) and loaded from the packed data file.
#pragma once

#include <string>

#include "base/Slot.h"
#include "state/Deferred.h"
#include "state/Scene.h"

// Scene name -> stored scene (empty at start-up); a loaded store is read at its first use.
extern Slot<Deferred<SceneMap>> sceneStore;

// Stores the current scene under name, replacing an earlier scene of that name.
void storeScene(const std::string& name);
// Makes the stored scene current; a name not stored prints "\"loadScene: scene \\\"name\\\" not
// found\"" and changes nothing.
void loadScene(const std::string& name);

// Replaces paramEvents with the events of the packed entry "Rec/params.txt". The entry is read
// now (a missing one ends the run with the file-not-found line) but parsed at the events' first
// use, where a text that does not read ends the run with
// "fatal error: Rec/params.txt: line L, column C: no parse: <why>".
void loadParams();
// The same for the scene store and the packed entry "Rec/store.txt".
void loadStore();

// Writes the text of paramEvents to path: into a new temporary file beside it, which then
// replaces path, so a failed write never leaves a truncated file. A file that cannot be written
// ends the run with "fatal error: cannot write: <path> (<why>)".
void saveParams(const std::string& path);
// saveParams("Rec/params.txt").
void saveParamsToRec();
// saveParams to "RecBackup/params<stamp>.txt"; a second backup within the same second replaces
// the first.
void backupParams();
// The scene-store counterparts.
void saveStore(const std::string& path);
void saveStoreToRec();
void backupScenes();
