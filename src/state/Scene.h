// The current scene (camera, view, lights, transforms and object name) held field by field in
// process-wide slots, with the snapshot record that the scene store keeps.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Slot.h"
#include "state/Camera.h"

// A snapshot of the current scene.
struct Scene {
    std::array<bool, 3> scene_hatter;  // switches of the object renderer
    Targeted scene_cam;
    Targeted scene_uiview;
    Targeted scene_light;
    Targeted scene_light2;
    Targeted scene_ojj_trafo;
    Targeted scene_hat_trafo;
    std::string scene_ojjekt;  // the shown object's name
};
bool operator==(const Scene& a, const Scene& b);

// Named scenes, ordered by the names' byte values.
using SceneMap = std::map<std::string, Scene>;

// The presets the current scene starts from.
inline constexpr Targeted cameraPreset{{0.0f, 0.0f}, 5.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 35.0f};
inline constexpr Targeted viewPreset{{0.0f, -0.65f}, 3.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 50.0f};
inline constexpr Targeted lightPreset{{0.2f, -0.2f}, 5.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 30.0f};
inline constexpr Targeted secondLightPreset{{-0.2f, -0.2f}, 5.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 30.0f};
inline constexpr Targeted objectTrafoPreset{{0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 1.0f};
inline constexpr Targeted backgroundTrafoPreset{{0.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f};

// The current scene, one slot a field.
extern Slot<std::array<bool, 3>> sceneHatterVar;
extern Slot<Targeted> sceneCamVar;
extern Slot<Targeted> sceneUiviewVar;
extern Slot<Targeted> sceneLightVar;
extern Slot<Targeted> sceneLight2Var;
extern Slot<Targeted> sceneOjjTrafoVar;
extern Slot<Targeted> sceneHatTrafoVar;
extern Slot<std::string> sceneOjjektVar;

// Settings that nothing reads or writes yet: four flags, the view mode and the controller
// numbers an editor would offer (0, 1 and 21 to 36).
extern Slot<bool> flag1Var;
extern Slot<bool> flag2Var;
extern Slot<bool> flag3Var;
extern Slot<bool> flag4Var;
extern Slot<ViewMode> viewModeVar;
extern Slot<std::vector<std::int32_t>> controllerNumbersVar;

// The eight current-scene slots as one record.
Scene captureScene();
// Replaces the eight current-scene slots with the record's fields.
void setScene(const Scene& scene);
