#include "app/GameWindowLoop.h"

#include <algorithm>
#include <memory>

#include "app/RenderBatch.h"
#include "app/Renderer.h"
#include "app/SdlInput.h"
#include "app/Window.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"

namespace citadel {
namespace {

// A longer pause (a dragged window, a debugger) is played as this much, so that the game does not leap.
constexpr float kLongestFrame = 0.1f;

// SDL's video for as long as the loop runs.
class SdlVideo {
public:
    SdlVideo() : ready(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo() { SDL_Quit(); }
    bool ready;
};

void MatchScreen(const Window& window) {
    const glm::ivec2 size = window.Size();
    Screen::SetSize(size.x, size.y);
}

float SecondsSince(uint64_t& last) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    return std::min(seconds, kLongestFrame);
}

}  // namespace

std::string GameWindowLoop::Run() {
    const SdlVideo video;
    if (!video.ready) return std::string("cannot start SDL video: ") + SDL_GetError();
    std::string error;
    const std::unique_ptr<Window> window = Window::Open("Citadel", error);
    if (!window) return error;
    return RunInWindow(*window);
}

std::string GameWindowLoop::RunInWindow(Window& window) {
    Renderer renderer;
    if (std::string error = renderer.Init(); !error.empty()) return error;
    if (!contentDir.empty()) Content::SetRoot(contentDir);
    MatchScreen(window);
    Engine engine;
    engine.Scenes().SetSource(&Content::LoadScene);
    if (std::string error = engine.Scenes().LoadSceneNow(scene); !error.empty())
        return "cannot load scene '" + scene + "': " + error;

    RenderBatch batch;
    uint64_t last = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!Handle(event, window)) return "";
        engine.Frame(SecondsSince(last));
        batch.Collect(engine.Scenes(), static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()));
        renderer.Draw(batch, window.DrawableSize(), {Screen::Width(), Screen::Height()});
        window.Present();
    }
}

bool GameWindowLoop::Handle(const SDL_Event& event, Window& window) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MatchScreen(window);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
        window.ToggleFullscreen();
    SdlInput::Apply(SdlInput::FromSdl(event), {Screen::Width(), Screen::Height()});
    return true;
}

}  // namespace citadel
