// The current scene lives field by field so that an editor can change one placement at a time;
// the record exists only to store and restore all of them together.
#include "state/Scene.h"

// Compares all eight fields with their own operators; two scenes that differ only in the object's
// name, or in one of the three switches, are unequal.
bool operator==(const Scene& a, const Scene& b) {
    return a.scene_hatter == b.scene_hatter && a.scene_cam == b.scene_cam && a.scene_uiview == b.scene_uiview &&
           a.scene_light == b.scene_light && a.scene_light2 == b.scene_light2 &&
           a.scene_ojj_trafo == b.scene_ojj_trafo && a.scene_hat_trafo == b.scene_hat_trafo &&
           a.scene_ojjekt == b.scene_ojjekt;
}

// The current scene starts with all three renderer switches on and each placement at its preset,
// so captureScene before any set gives exactly these values.
Slot<std::array<bool, 3>> sceneHatterVar("sceneHatterVar", {true, true, true});
Slot<Targeted> sceneCamVar("sceneCamVar", cameraPreset);
Slot<Targeted> sceneUiviewVar("sceneUiviewVar", viewPreset);
Slot<Targeted> sceneLightVar("sceneLightVar", lightPreset);
Slot<Targeted> sceneLight2Var("sceneLight2Var", secondLightPreset);
Slot<Targeted> sceneOjjTrafoVar("sceneOjjTrafoVar", objectTrafoPreset);
Slot<Targeted> sceneHatTrafoVar("sceneHatTrafoVar", backgroundTrafoPreset);
Slot<std::string> sceneOjjektVar("sceneOjjektVar", "velto01");

Slot<bool> flag1Var("flag1Var", false);
Slot<bool> flag2Var("flag2Var", false);
Slot<bool> flag3Var("flag3Var", true);
Slot<bool> flag4Var("flag4Var", false);
Slot<ViewMode> viewModeVar("viewModeVar", ViewMode::CamView);
Slot<std::vector<std::int32_t>> controllerNumbersVar("controllerNumbersVar", {0, 1, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                                              30, 31, 32, 33, 34, 35, 36});

// The braced initializer follows the field order of Scene, so the slots must be listed in that
// order.
Scene captureScene() {
    return Scene{sceneHatterVar.get(), sceneCamVar.get(),      sceneUiviewVar.get(),   sceneLightVar.get(),
                 sceneLight2Var.get(), sceneOjjTrafoVar.get(), sceneHatTrafoVar.get(), sceneOjjektVar.get()};
}

// Sets the slots one by one in field order; nothing here replaces them in a single step.
void setScene(const Scene& scene) {
    sceneHatterVar.set(scene.scene_hatter);
    sceneCamVar.set(scene.scene_cam);
    sceneUiviewVar.set(scene.scene_uiview);
    sceneLightVar.set(scene.scene_light);
    sceneLight2Var.set(scene.scene_light2);
    sceneOjjTrafoVar.set(scene.scene_ojj_trafo);
    sceneHatTrafoVar.set(scene.scene_hat_trafo);
    sceneOjjektVar.set(scene.scene_ojjekt);
}
