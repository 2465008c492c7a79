#pragma once

namespace citadel {

// The size of the drawing surface in pixels, set by the front end when the window changes (headless runs keep
// the default) and read by cameras and the interface layout.
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;  // the device's own dimming rule

    static int Width() { return width; }
    static int Height() { return height; }
    // Sizes below one pixel are refused, so that aspect ratios stay defined.
    static void SetSize(int newWidth, int newHeight);

    // Seconds of inactivity before the device may dim, or one of the constants above; the front end applies it.
    static inline int sleepTimeout = kSystemSetting;

    static void Reset();

private:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;
};

}  // namespace citadel
