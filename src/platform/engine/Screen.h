#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace citadel {

// A picture of the whole screen: `width` x `height` pixels of three bytes (red, green, blue), bottom row first.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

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

    // Asks for the screen as it stands once the current frame is drawn; `receiver` is called with it then, on the
    // main loop. Where no front end draws (`drawnByFrontEnd` false, as headless), it is called at once with an
    // empty picture.
    static void CaptureAtFrameEnd(std::function<void(ScreenImage)> receiver);
    // The drawing front end's side: whether a capture waits, and handing the drawn frame to every waiting one.
    static bool CaptureWanted() { return !captureReceivers.empty(); }
    static void DeliverCapture(const ScreenImage& image);
    static inline bool drawnByFrontEnd = false;

    static void Reset();

private:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;
    static inline std::vector<std::function<void(ScreenImage)>> captureReceivers;
};

}  // namespace citadel
