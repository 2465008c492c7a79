#include "app/Screenshot.h"

#include "platform/engine/Screen.h"

namespace citadel {

std::unique_ptr<Screenshot> Screenshot::Open(glm::ivec2 size, std::string& error) {
    std::unique_ptr<Screenshot> screenshot(new Screenshot());
    error = screenshot->Init(size);
    if (!error.empty()) return nullptr;
    return screenshot;
}

Screenshot::~Screenshot() { Screen::Reset(); }

std::string Screenshot::Init(glm::ivec2 size) {
    if (!video.Error().empty()) return video.Error();
    std::string error;
    window = Window::OpenHidden(size, error);
    if (!window) return error;
    renderer = std::make_unique<Renderer>();
    if (error = renderer->Init(); !error.empty()) return error;
    target = std::make_unique<Framebuffer>();
    if (error = target->Resize(size); !error.empty()) return error;
    batch.SetFont(renderer->Font());
    Screen::SetSize(size.x, size.y);
    return "";
}

Picture Screenshot::Take(const SceneManager& scenes) {
    const glm::ivec2 size = target->Size();
    batch.Collect(scenes, static_cast<float>(size.x) / static_cast<float>(size.y));
    renderer->Draw(batch, target->Id(), size);
    std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    target->Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Picture(size, std::move(rgba));
}

}  // namespace citadel
