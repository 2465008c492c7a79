/*
 * Runs the game in a window, in three nested stages whose locals own what the next stage borrows.
 * Run brings up video and the window, RunInWindow the renderer, stores and sound, and Play the
 * engine, the services and the frame loop. Each frame drains the events, advances the engine,
 * draws and then waits. Failures before Play end the run at once, while later ones are put on
 * screen.
 */
#include "app/GameWindowLoop.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "app/LocalServices.h"
#include "app/ProblemScreen.h"
#include "app/RenderBatch.h"
#include "app/Renderer.h"
#include "app/SdlAudio.h"
#include "app/SdlInput.h"
#include "app/SdlVideo.h"
#include "app/Window.h"
#include "platform/DataDirectory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqlitePrefStore.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {
namespace {

void MatchScreen(const Window& window) {
    const glm::ivec2 size = window.Size();
    Screen::SetSize(size.x, size.y);
}

// A player should get the game even where the data directory cannot be made; only saving is lost then.
std::filesystem::path SaveFolder(const std::string& dataDir) {
    const DataDirectory folder = DataDirectory::Resolve(dataDir);
    if (folder.IsReady()) return folder.Path();
    spdlog::error("{}; progress is kept only until the game is closed", folder.Error());
    return {};
}

}  // namespace

std::string GameWindowLoop::Run() {
    // Declared before the window, so that it is destroyed after it.
    const SdlVideo video;
    if (!video.Error().empty()) return video.Error();
    if (video.IsOffscreen()) return "no display to open the window on (try --headless or --screenshot)";
    std::string error;
    const std::unique_ptr<Window> window = Window::Open("Citadel", error);
    if (!window) return error;
    return RunInWindow(*window);
}

std::string GameWindowLoop::RunInWindow(Window& window) {
    Renderer renderer;
    if (std::string error = renderer.Init(); !error.empty()) return error;
    if (!contentDir.empty()) Content::SetRoot(contentDir);
    // A damaged save file is set aside before anything could write to it.
    const std::filesystem::path folder = SaveFolder(dataDir);
    // The stores and the sound borrow from what is declared above them. Destruction runs in
    // reverse, so the database goes last of these; keep this order.
    SqliteDatabase database(folder);
    SqliteSaveStore save(database);
    SaveStore::SetCurrent(&save);
    SqlitePrefStore prefs(database);
    PrefStore::SetCurrent(&prefs);
    const std::unique_ptr<SdlAudio> audio = SdlAudio::Start(save);
    return Play(window, renderer, database, folder);
}

std::string GameWindowLoop::Play(Window& window, Renderer& renderer, SqliteDatabase& database,
                                 const std::filesystem::path& folder) {
    // Comes before the scene is loaded, so that its first layout already sees the window's size.
    MatchScreen(window);
    Engine engine;
    Screen::drawnByFrontEnd = true;
    // Uses the engine's scenes, so it has to be created after the engine and is destroyed before
    // it.
    LocalServices services(database, folder, engine.Scenes(), {_AdOutcome::Watch, online, cloudDir});
    // Captures nothing, so it stays valid when Play has returned.
    Application::urlOpener = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("Cannot open \"{}\": {}", url, SDL_GetError());
    };
    engine.Scenes().SetSource(&Content::LoadScene);
    std::string problem = engine.Scenes().LoadSceneNow(scene);
    if (!problem.empty()) problem = "cannot load scene '" + scene + "': " + problem;
    RenderBatch batch;
    batch.SetFont(renderer.Font());
    // The check runs every frame, but the problem screen is added once. The first problem is the
    // one kept, since later refusals are looked for only while `problem` is empty.
    bool problemShown = false;
    for (;;) {
        // Some databases are read only when first needed, so a refusal can come at any frame.
        if (problem.empty() && !Content::RefusedDatabases().empty()) problem = Content::RefusedDatabases().front();
        if (!problem.empty() && !problemShown) {
            ProblemScreen::Show(engine, problem);
            problemShown = true;
        }
        SDL_Event event;
        // The whole queue is emptied before the engine advances, so the frame sees all input that
        // has arrived. Closing the window returns the problem shown, or an empty string if there
        // was none.
        while (SDL_PollEvent(&event))
            if (!Handle(event, window)) return problem;
        engine.Frame(pacer.NextFrame(window));
        // Checked right after the frame that may have set it, so that frame is no longer drawn.
        if (Application::quitRequested) return "";
        Draw(engine, window, renderer, batch);
        pacer.WaitForFrameEnd();
    }
}

bool GameWindowLoop::Handle(const SDL_Event& event, Window& window) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MatchScreen(window);
    // Holding the key sends repeats, which would otherwise flip the mode back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
        window.ToggleFullscreen();
    // A size change was taken over above, so the event is applied with the current screen size.
    SdlInput::Apply(SdlInput::FromSdl(event), {Screen::Width(), Screen::Height()});
    return true;
}

void GameWindowLoop::Draw(Engine& engine, Window& window, Renderer& renderer, RenderBatch& batch) {
    // The casts matter: 1600x900 gives 1.78, where integer division would give 1.
    batch.Collect(engine.Scenes(), static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()));
    renderer.Draw(batch, 0, window.DrawableSize());
    // The picture is read before Present, because the back buffer's contents are undefined after a
    // swap.
    if (Screen::CaptureWanted()) Screen::DeliverCapture(Renderer::ReadWindow(window.DrawableSize()));
    window.Present();
}

}  // namespace citadel
