/*
 * Builds an engine and steps it through one 1/60 s frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace citadel {
TEST(EngineSmoke, Frames) {
    Engine engine;
    engine.Frame(1.0f / 60);
}
}  // namespace citadel
