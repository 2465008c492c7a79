#include "app/SaveStringCommand.h"

#include <ostream>

#include "app/HeadlessSession.h"
#include "progression/FirstRun.h"
#include "progression/SaveGameControl.h"
#include "progression/SaveString.h"

namespace citadel {

std::string SaveStringCommand::Export(const HeadlessOptions& options, std::ostream& out) {
    HeadlessSession session(options);
    if (!session.Error().empty()) return session.Error();
    int scanEnd = 0;
    const int highest = SaveGameControl::HighestUnlockedLevel(&session.Services().Levels(), scanEnd);
    const SaveString saved = SaveString::FromStore(session.Save(), highest);
    if (std::string refusal = saved.Refusal(); !refusal.empty()) return refusal;
    out << saved.Text() << '\n';
    return "";
}

// The main menu's first run comes first, as it would on a device that opened the game before restoring: the keys
// outside the string ("Ads" and the rest) then exist as every screen expects.
std::string SaveStringCommand::Import(const HeadlessOptions& options, const std::string& text, std::ostream& out) {
    SaveString parsed;
    if (std::string refusal = SaveString::Parse(text, parsed); !refusal.empty()) return refusal;
    HeadlessSession session(options);
    if (!session.Error().empty()) return session.Error();
    FirstRun::InitMainMenu(session.Save());
    parsed.Restore(session.Save(), &session.Services().Levels());
    if (std::string problem = session.Save().SaveProblem(); !problem.empty())
        return "the save was not written: " + problem;
    out << "Restored: " << parsed.gear << " Gear, the campaign open up to Level " << parsed.highestLevel << '\n';
    return "";
}

}  // namespace citadel
