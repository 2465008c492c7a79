#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/Framebuffer.h"
#include "app/Picture.h"
#include "app/RenderBatch.h"
#include "app/Renderer.h"
#include "app/SdlVideo.h"
#include "app/Window.h"

namespace citadel {

class SceneManager;

// Draws frames of the loaded scenes off-screen, through the framebuffer of a hidden window's OpenGL 3.3 core
// context, so that pictures can be taken where no window may open (a server under Xvfb). It sets `Screen` to the
// picture's size for as long as it lives, so that layouts and cameras see the picture as their screen.
class Screenshot {
public:
    // Ready to take pictures of `size` pixels, or nullptr with `error` saying what is missing (a display, OpenGL
    // 3.3, the framebuffer).
    static std::unique_ptr<Screenshot> Open(glm::ivec2 size, std::string& error);

    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;
    ~Screenshot();

    // What the scenes hold now, as the window would show it.
    Picture Take(const SceneManager& scenes);

private:
    Screenshot() = default;
    std::string Init(glm::ivec2 size);

    // Declared in the order they are set up, so that they are torn down in reverse.
    SdlVideo video;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Framebuffer> target;
    RenderBatch batch;
};

}  // namespace citadel
