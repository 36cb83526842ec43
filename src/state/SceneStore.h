// Named scene snapshots and the two record files: the scene store "Rec/store.txt" and the
// parameter events "Rec/params.txt", saved below the working directory (with time-stamped
// backups) and loaded from the packed data file.
#pragma once

#include <string>

#include "base/Slot.h"
#include "state/Scene.h"

// Scene name -> stored scene (empty at start-up).
extern Slot<SceneMap> sceneStore;

// Stores the current scene under name, replacing an earlier scene of that name.
void storeScene(const std::string& name);
// Makes the stored scene current; a name not stored prints "\"loadScene: scene \\\"name\\\" not
// found\"" and changes nothing.
void loadScene(const std::string& name);

// Replaces paramEvents with the events of the packed entry "Rec/params.txt", parsed at once. A
// text that does not parse prints one line (entry, line, column, reason), keeps the old events
// and answers false. A missing entry ends the run with the file-not-found line.
bool loadParams();
// The same for the scene store and the packed entry "Rec/store.txt".
bool loadStore();

// Writes the text of paramEvents to path: into a new file beside it, renamed over it once
// complete, so a failed write never leaves a truncated file. A file that cannot be written ends
// the run with "fatal error: cannot write: <path>".
void saveParams(const std::string& path);
// saveParams("Rec/params.txt").
void saveParamsToRec();
// saveParams to "RecBackup/params<stamp>.txt", never over an existing backup (a second backup
// within the same second gets "_2", "_3", ... before ".txt"). Answers the path written.
std::string backupParams();
// The scene-store counterparts.
void saveStore(const std::string& path);
void saveStoreToRec();
std::string backupScenes();
