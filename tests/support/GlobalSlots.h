// The process-wide slots that tests fill for themselves, put back as a fresh test process has them:
// empty, and the data directory "./". A program resets the slots of the layers it links only: a
// layer's headers are reachable only where the layer is linked.
#pragma once

#if __has_include("Files/Packed.h")
#include "Files/DataDir.h"
#include "Files/Packed.h"
#endif
#if __has_include("state/GlobalState.h")
#include "state/GlobalState.h"
#endif
#if __has_include("Framework/OpenGL/Texturing.h")
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Texturing.h"
#endif
#if __has_include("Mesh/Kocka.h")
#include "Mesh/Kocka.h"
#endif
#if __has_include("Postprocess/Lightmaps/ShapeGrids.h")
#include "Postprocess/Lightmaps/ShapeGrids.h"
#endif

inline void resetGlobalSlots() {
#if __has_include("Files/Packed.h")
    packDirectory.clearForTest();
    verifiedPackBytes.clearForTest();
    dataDir.set("./");
#endif
#if __has_include("state/GlobalState.h")
    for (Slot<GLuint>* slot : {&postFramebufferVar, &postTextureAVar, &postTextureBVar, &postDepthBufferVar}) {
        slot->clearForTest();
    }
#endif
#if __has_include("Framework/OpenGL/Texturing.h")
    textureCache.clearForTest();
    npotSupportedVar.clearForTest();
    multisampleVar.clearForTest();
    programArgumentsVar.clearForTest();
#endif
#if __has_include("Mesh/Kocka.h")
    cubeMeshVar.clearForTest();
    cubeTexVar.clearForTest();
#endif
#if __has_include("Postprocess/Lightmaps/ShapeGrids.h")
    gridColourSeedsVar.clearForTest();
#endif
}
