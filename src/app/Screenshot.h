#pragma once

#include <memory>
#include <string>

#include "app/Framebuffer.h"
#include "app/Picture.h"
#include "app/RenderBatch.h"
#include "app/Renderer.h"
#include "app/SdlVideo.h"
#include "app/Window.h"

namespace citadel {

class SceneManager;

// Draws frames of the loaded scenes off-screen, through the framebuffer of a hidden window's OpenGL 3.3 core
// context, so that pictures can be taken where no window may open (a server under Xvfb). A picture is as large as
// `Screen` is when it is taken: what the scene's layouts and cameras took for the screen.
class Screenshot {
public:
    // Ready to take pictures, or nullptr with `error` saying what is missing (a display, OpenGL 3.3).
    static std::unique_ptr<Screenshot> Open(std::string& error);

    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // What the scenes hold now, as the window would show it; an empty picture with `error` set when the driver
    // refuses a framebuffer of the screen's size.
    Picture Take(const SceneManager& scenes, std::string& error);
    // False on a machine without the interface's font: pictures then show no texts.
    bool DrawsText() const { return renderer->Font() != nullptr; }

private:
    Screenshot() = default;
    std::string Init();

    // Declared in the order they are set up, so that they are torn down in reverse.
    SdlVideo video;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Framebuffer> target;
    RenderBatch batch;
};

}  // namespace citadel
