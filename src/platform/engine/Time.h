#pragma once

#include <cstdint>

namespace citadel {

// The clock of the running engine, read by game code. Times are seconds; `time` and `deltaTime` are game time
// (scaled), the unscaled ones follow the real frame time.
class Time {
public:
    // Inside `FixedUpdate` this is the fixed step, as physics code expects.
    static float DeltaTime() { return inFixedStep ? fixedDeltaTime : static_cast<float>(deltaTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime); }
    static float FixedDeltaTime() { return fixedDeltaTime; }
    static void SetFixedDeltaTime(float step);
    static float TimeScale() { return timeScale; }
    // Negative scales are refused (nothing runs backwards); 0 stops game time.
    static void SetTimeScale(float scale);
    static float MaxDeltaTime() { return maxDeltaTime; }
    static void SetMaxDeltaTime(float seconds);
    static double GameTime() { return time; }
    static double RealTime() { return realTime; }
    static double FixedTime() { return fixedTime; }
    static uint64_t FrameCount() { return frameCount; }
    static uint64_t FixedStepCount() { return fixedStepCount; }
    // True while the engine runs `FixedUpdate`: `DeltaTime` then answers the fixed step.
    static bool InFixedStep() { return inFixedStep; }

    static void Reset();

private:
    friend class Engine;

    static inline double deltaTime = 0.0;
    static inline double unscaledDeltaTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;
    static inline float maxDeltaTime = 1.0f / 3.0f;
    static inline double time = 0.0;
    static inline double realTime = 0.0;
    static inline double fixedTime = 0.0;
    static inline uint64_t frameCount = 0;
    static inline uint64_t fixedStepCount = 0;
    static inline bool inFixedStep = false;
};

}  // namespace citadel
