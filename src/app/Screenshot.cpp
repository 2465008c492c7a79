/*
 * Sets up a hidden window, a renderer and a framebuffer once, then for each picture gathers the
 * scenes into a batch, draws it into that framebuffer and reads the pixels back. Setup and
 * resizing report failure as a non-empty string, and later steps are then skipped.
 */
#include "app/Screenshot.h"

#include "platform/engine/Screen.h"

namespace citadel {
namespace {

// The hidden window is never shown; its context draws only into the framebuffer.
constexpr glm::ivec2 kWindowSize{64, 64};

}  // namespace

std::unique_ptr<Screenshot> Screenshot::Open(std::string& error) {
    std::unique_ptr<Screenshot> screenshot(new Screenshot());
    error = screenshot->Init();
    if (!error.empty()) return nullptr;
    return screenshot;
}

std::string Screenshot::Init() {
    if (!video.Error().empty()) return video.Error();
    std::string error;
    window = Window::OpenHidden(kWindowSize, error);
    if (!window) return error;
    // The renderer needs a current OpenGL context for its whole life, so the window has to come
    // first.
    renderer = std::make_unique<Renderer>();
    if (error = renderer->Init(); !error.empty()) return error;
    target = std::make_unique<Framebuffer>();
    batch.SetFont(renderer->Font());
    return "";
}

Picture Screenshot::Take(const SceneManager& scenes, std::string& error) {
    const glm::ivec2 size{Screen::Width(), Screen::Height()};
    if (error = target->Resize(size); !error.empty()) return {};
    batch.Collect(scenes, static_cast<float>(size.x) / static_cast<float>(size.y));
    renderer->Draw(batch, target->Id(), size);
    std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    target->Bind();
    // Rows are packed without padding, matching the buffer of width × height × 4 bytes: 64 × 64
    // pixels would take 16384.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Picture(size, std::move(rgba));
}

}  // namespace citadel
