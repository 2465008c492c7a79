/*
 * Plays the campaign by advancing a headless session one frame at a time and deciding after each
 * frame what a player would do next. Run owns the loop; Step works out which screen is up and
 * hands control to OnBattle while a GameControl exists, or else to OnMenu. Both may play further
 * frames of their own through Tap, so the scene can have changed by the time they return. The
 * tally, the last screen seen and the battle already handled are kept between steps, and the
 * closing summary is built from the tally and the level profile.
 */
#include "app/CampaignRunner.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/BattleBot.h"
#include "app/HeadlessSession.h"
#include "battle/core/GameControl.h"
#include "platform/SaveStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "progression/ControlLvSelect.h"
#include "progression/LevelIcon.h"
#include "progression/LoadingControl.h"
#include "progression/MenuScript.h"
#include "progression/MyCanvasControl.h"
#include "progression/SaveKeys.h"
#include "progression/SelectControl.h"
#include "progression/Tutorial2.h"

namespace citadel {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr double kAfterTap = 0.3;     // game seconds a person takes between two taps
constexpr double kAdPatience = 10.0;  // seconds to watch an advertisement to its end

bool Shown(const Ref<GameObject>& element) { return element && element->IsActive(); }

// Gives 0 when no save store is open. OnBattle reads it before and after the reward taps, and the
// difference is what the battle earned.
int Gear() {
    const SaveStore* save = SaveStore::Current();
    return save != nullptr ? save->LoadInt(SaveKeys::gear) : 0;
}

}  // namespace

std::string CampaignRunner::Run(std::ostream& out) {
    const std::vector<std::string>& bots = BattleBot::Names();
    if (std::find(bots.begin(), bots.end(), options.bot) == bots.end()) return "unknown bot '" + options.bot + "'";
    HeadlessSession running(options);
    if (!running.Error().empty()) return running.Error();
    // The other methods reach the services through this pointer to a local, so it may be used only
    // until Run returns; SummaryLine is therefore called in here.
    session = &running;
    Engine& engine = running.GetEngine();
    if (std::string error = engine.Scenes().LoadSceneNow("Start"); !error.empty())
        return "cannot load the main menu: " + error;
    bool finished = false;
    std::string error;
    // 21600 s at 60 frames a second is just under 1,296,000 rounds. Frames played inside Tap, Wait
    // and CollectReward are not counted against it.
    const auto maxFrames = static_cast<uint64_t>(maxGameSeconds / kFrameTime);
    for (uint64_t frame = 0; !finished && error.empty() && frame < maxFrames; ++frame) {
        engine.Frame(kFrameTime);
        error = Step(engine, out, finished);
    }
    if (error.empty() && !finished) error = "the campaign did not end within its time limit";
    // Written after a failure too, so the battles played so far are still reported.
    out << SummaryLine(tally.lost == 0) << std::endl;
    return error;
}

std::string CampaignRunner::Step(Engine& engine, std::ostream& out, bool& finished) {
    // While the loading scene is up its name stands for the screen, so time spent loading is
    // counted apart from the level's own.
    const bool loading = engine.Scenes().GetSceneByName(LoadingControl::sceneName) != nullptr;
    const std::string screen = loading ? LoadingControl::sceneName : session->Services().Levels().CurrentLevelName();
    if (screen != lastScreen) {
        lastScreen = screen;
        screenSeconds = 0;
    }
    screenSeconds += kFrameTime;
    // Checked before the waits below, so a load or an advertisement that never ends is caught as
    // well. A battle is exempt because it may well last longer than 30 seconds.
    if (screenSeconds > maxScreenSeconds && !GameControl::instance)
        return "the campaign is stuck on \"" + screen + "\"";
    // The loading screen, or an advertisement over everything: a person waits.
    if (loading || session->Services().Ads().Showing()) return "";
    if (GameControl::instance) {
        OnBattle(engine, out, finished);
        return "";
    }
    return OnMenu(engine, screen, finished);
}

std::string CampaignRunner::OnMenu(Engine& engine, const std::string& screen, bool& finished) {
    // A person looks at a new screen before tapping; its board is also laid out by then.
    if (screenSeconds < kAfterTap) return "";
    if (screen == "Start") {
        const MenuScript* menu = engine.Scenes().FindObjectOfType<MenuScript>();
        if (menu == nullptr || !Shown(menu->playButton)) return "the main menu has no play button";
        Tap(engine, *menu->playButton);
        return "";
    }
    // Any other screen is simply waited out; if it does not go away, the limit in Step ends the
    // run.
    if (screen != "LevelSelect") return "";
    const ControlLvSelect* board = engine.Scenes().FindObjectOfType<ControlLvSelect>();
    const SelectControl* select = engine.Scenes().FindObjectOfType<SelectControl>();
    if (board == nullptr || select == nullptr) return "the level select has no levels";
    const LocalLevelProfile& levels = session->Services().Levels();
    for (const Ref<LevelIcon>& icon : board->Icons()) {
        if (!icon || levels.IsCompleted(icon->levelName)) continue;
        // The first level still to win; one the content lacks, or a locked one, ends the campaign here.
        if (levels.IsLocked(icon->levelName) || !levels.IsAvailable(icon->levelName)) break;
        Tap(engine, icon->GetGameObject());
        // Tap has already played about 0.3 s of frames, so the button had time to appear before
        // this test.
        if (!Shown(select->_BtnStart)) return "choosing \"" + icon->levelName + "\" shows no start button";
        Tap(engine, *select->_BtnStart);
        return "";
    }
    // Reached when every icon is completed or the loop broke off at a level that cannot be played.
    // Both are a normal end, not an error.
    finished = true;
    return "";
}

void CampaignRunner::OnBattle(Engine& engine, std::ostream& out, bool& finished) {
    const std::string scene = session->Services().Levels().CurrentLevelName();
    // A changed scene name marks a new battle: the bot is added once and the result is open to be
    // handled again.
    if (scene != battleScene) {
        battleScene = scene;
        resultHandled = false;
        BattleBot::Add(options.bot);
        if (const Tutorial2* tutorial = engine.Scenes().FindObjectOfType<Tutorial2>())
            while (Shown(tutorial->nextButton)) Tap(engine, *tutorial->nextButton);
    }
    // Until the battle is over and its result canvas exists, each step returns here and the bot
    // plays on. The flag keeps one result from being counted on every later frame.
    MyCanvasControl* result = engine.Scenes().FindObjectOfType<MyCanvasControl>();
    if (resultHandled || !GameControl::IsGameOver() || result == nullptr) return;
    resultHandled = true;
    // Read before any tap: a reward button leaves the battle, and the result screen goes with it.
    const bool won = GameControl::HasPlayerWon();
    const int life = GameControl::GetPlayerLife();
    const int stars = won ? result->StarNum : 0;
    const int gearBefore = Gear();
    // Held as a Ref because CollectReward tests it again after frames in which the screen may have
    // gone.
    const Ref<MyCanvasControl> screen = result;
    if (won) CollectReward(engine, screen);
    ++tally.battles;
    ++(won ? tally.won : tally.lost);
    const nlohmann::json line = {
        {"scene", scene},     {"playerWon", won}, {"life", life}, {"stars", stars}, {"gearEarned", Gear() - gearBefore},
        {"gearTotal", Gear()}};
    out << line.dump() << std::endl;
    // A limit of 0 means none. With a limit of 3, the third win ends the run, while a loss ends it
    // at once.
    if (!won || (options.battles > 0 && tally.battles >= options.battles)) finished = true;
}

// The triple reward when a video is offered; the plain one when none could be watched.
void CampaignRunner::CollectReward(Engine& engine, const Ref<MyCanvasControl>& screen) {
    if (Shown(screen->x3Button)) Tap(engine, *screen->x3Button);
    // Gives up after 10 s, which is 600 frames.
    for (double waited = 0; session->Services().Ads().Showing() && waited < kAdPatience; waited += kFrameTime)
        engine.Frame(kFrameTime);
    // HasPaid keeps the plain reward from being tapped on top of a triple one already granted.
    if (screen && !screen->HasPaid() && Shown(screen->x1Button)) Tap(engine, *screen->x1Button);
}

// Pointed, pressed for a frame and released on the next, at the element's centre: a click as the event system
// sees one.
void CampaignRunner::Tap(Engine& engine, const GameObject& element) {
    // An element without a RectTransform has no place to point at, so nothing is tapped and no
    // frame is played.
    const RectTransform* rect = element.GetComponent<RectTransform>();
    if (rect == nullptr) return;
    Input::SetMousePosition(rect->GetWorldRect().Center());
    engine.Frame(kFrameTime);
    Input::PressMouseButton(0);
    engine.Frame(kFrameTime);
    Input::ReleaseMouseButton(0);
    engine.Frame(kFrameTime);
    // With the three frames above, one tap takes 21 frames: 18 more are needed to reach 0.3 s.
    Wait(engine, kAfterTap);
}

void CampaignRunner::Wait(Engine& engine, double seconds) {
    for (double waited = 0; waited < seconds; waited += kFrameTime) engine.Frame(kFrameTime);
}

std::string CampaignRunner::SummaryLine(bool finishedAll) const {
    const LocalLevelProfile& levels = session->Services().Levels();
    int completed = 0;
    std::string next;
    // With A and B completed, C available and D not in the content, this counts 2 and names C as
    // next. D alone would leave `next` empty, and allAvailableWon would then be true if no battle
    // was lost.
    for (const std::string& level : levels.CampaignLevels()) {
        if (levels.IsCompleted(level))
            ++completed;
        else if (next.empty() && levels.IsAvailable(level))
            next = level;
    }
    const nlohmann::json summary = {{"battles", tally.battles}, {"won", tally.won},
                                    {"lost", tally.lost},       {"levelsCompleted", completed},
                                    {"nextLevel", next},        {"allAvailableWon", finishedAll && next.empty()},
                                    {"gearTotal", Gear()}};
    return summary.dump();
}

}  // namespace citadel
