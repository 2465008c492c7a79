#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "app/HeadlessOptions.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Engine;
class GameObject;
class HeadlessSession;
class MyCanvasControl;

// Plays the campaign headless from the main menu as a person would, through the screens' own buttons (pressed
// with the mouse at their place on the screen): the tutorial while it is not done, then at the level select the
// first campaign level not yet completed, the battle with the bot, and the result screen (the triple reward when
// a video is offered, as `--ads` lets it end). It stops after a lost battle or once every level the content has
// is won, or after `HeadlessOptions::battles` battles. Progress lives in the data directory, so a second run goes
// on where the first stopped.
class CampaignRunner {
public:
    static constexpr double maxGameSeconds = 6 * 3600.0;  // the whole campaign, a stop for a stuck screen
    static constexpr double maxScreenSeconds = 30.0;      // on one menu screen without leaving it

    explicit CampaignRunner(HeadlessOptions options) : options(std::move(options)) {}

    // Writes one JSON line per battle and then the summary line to `out`; returns the reason the run failed, or
    // an empty string.
    std::string Run(std::ostream& out);

private:
    struct Tally {
        int battles = 0;
        int won = 0;
        int lost = 0;
    };

    // One step of the player on the running screen; returns the reason it cannot go on, or an empty string.
    std::string Step(Engine& engine, std::ostream& out, bool& finished);
    std::string OnMenu(Engine& engine, const std::string& screen, bool& finished);
    void OnBattle(Engine& engine, std::ostream& out, bool& finished);
    void CollectReward(Engine& engine, const Ref<MyCanvasControl>& screen);
    void Tap(Engine& engine, const GameObject& element);
    void Wait(Engine& engine, double seconds);
    std::string SummaryLine(bool finishedAll) const;

    HeadlessOptions options;
    HeadlessSession* session = nullptr;
    Tally tally;
    std::string battleScene;  // the battle the bot was put into
    bool resultHandled = false;
    std::string lastScreen;
    double screenSeconds = 0;
};

}  // namespace citadel
