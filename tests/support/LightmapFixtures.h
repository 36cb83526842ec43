// Test support shared by the lightmap families' tests without a display: the fixtures that put the
// call recorder in the emitter slot, and the colour helpers their expected streams are written with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Framework/Colour.h"
#include "Framework/Noise.h"
#include "Postprocess/Lightmaps/Common.h"
#include "ShapeCalls.h"

namespace lightmapfixtures {

// The recorded colour call of an RGB triple.
inline shapecalls::Call colour(const RgbTriple& rgb) { return shapecalls::colour(rgb[0], rgb[1], rgb[2]); }

// The noise table's float at i.
inline float n(std::int32_t i) { return randomFloat(i); }

inline RgbTriple scaled(const RgbTriple& rgb, float k) { return {rgb[0] * k, rgb[1] * k, rgb[2] * k}; }

// The recorder in the emitter slot for each test; the GL calls come back afterwards.
class ShapeStream : public testing::Test {
protected:
    void SetUp() override { shapeEmitterVar.set(shapecalls::recorder()); }
    void TearDown() override { shapeEmitterVar.set(glShapeEmitter()); }
};

// The recorder, with the process's noise table made once for the suite.
class LightmapLayers : public ShapeStream {
protected:
    static void SetUpTestSuite() {
        if (!noiseFloatTable.isFilled()) initNoiseTables();
    }
};

inline const RgbTriple red{1.0f, 0.0f, 0.0f};
inline const RgbTriple white{1.0f, 1.0f, 1.0f};

}  // namespace lightmapfixtures
