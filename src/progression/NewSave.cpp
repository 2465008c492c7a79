/*
 * Carries the cloud-save string between `SaveGameControl` and the play services. The saved game
 * must first be opened: `Opened` keeps the result in `MySaveGame`, and both reading and writing
 * stop unless that is open. Saving builds the string, checks it and writes its bytes; restoring
 * reads the bytes and hands them to `SaveGameControl`, which parses them and changes the store.
 * Each of these service calls answers later through a callback that holds a `Ref`, not `this`, and
 * the outcome reaches the player through `ShowLog`.
 */
#include "progression/NewSave.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/MenuButton.h"
#include "progression/SaveGameControl.h"
#include "progression/SaveKeys.h"
#include "progression/SaveString.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(NewSave);

namespace {

constexpr int pickerShows = 5;

// Clamps the range to the data, so a short save gives a short or empty string and no read past the
// end. With 30 bytes, `from` 29 and `count` 2 give one character; `from` 30 gives none.
std::string Decoded(const std::vector<uint8_t>& data, size_t from, size_t count) {
    if (from >= data.size()) return "";
    return std::string(data.begin() + static_cast<std::ptrdiff_t>(from),
                       data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), from + count)));
}

}  // namespace

void NewSave::Fields(FieldVisitor& visitor) {
    visitor.Field("LogText", LogText);
    visitor.Field("saveGameControl", saveGameControl);
    visitor.Field("saveButton", saveButton);
    visitor.Field("restoreButton", restoreButton);
}

void NewSave::OnEnable() {
    // The handlers capture `this`, so their subscriptions are held only while the component is
    // enabled. `OnDisable` empties the list, and the next enabling starts again with one entry per
    // button.
    clicks.push_back(MenuButton::OnClick(saveButton, [this] { SaveToCloud(); }));
    clicks.push_back(MenuButton::OnClick(restoreButton, [this] { RestoreFromCloud(); }));
}

void NewSave::OnDisable() { clicks.clear(); }

void NewSave::ShowLog(const std::string& text) {
    if (LogText) LogText->text = text;
}

// The services may answer after the screen is gone: each answer finds the component again through a handle.
void NewSave::OpenSaveGame() {
    PlayServices* services = PlayServices::Current();
    if (services == nullptr) return;
    const Ref<NewSave> self(*this);
    services->OpenSavedGame(savedGameName, [self](const std::string& error, const SavedGame& game) {
        if (NewSave* save = self.Get()) save->Opened(error, game);
    });
}

void NewSave::Opened(const std::string& error, const SavedGame& game) {
    if (!error.empty()) {
        ShowLog("open Error: " + error);
        return;
    }
    ShowLog("Open done");
    // This copy is what both buttons work on later. After a failed open it keeps its former value,
    // so its `isOpen` still decides whether they may go on.
    MySaveGame = game;
}

void NewSave::ShowSaveGameui() {
    PlayServices* services = PlayServices::Current();
    if (services == nullptr) return;
    services->ShowSavedGamesPicker("select save", pickerShows, true, true,
                                   [](const std::string& error, const std::string& chosen) {
                                       if (error.empty())
                                           spdlog::info("select done!{}", chosen);
                                       else
                                           spdlog::info("select false{}", error);
                                   });
}

void NewSave::LoadGame() {
    // A press before the open has been answered does nothing, as `isOpen` is what tells that the
    // game can be read.
    if (MySaveGame.isOpen) ReadSaveGame(MySaveGame);
}

void NewSave::ReadSaveGame(const SavedGame& savedGame) {
    PlayServices* services = PlayServices::Current();
    if (services == nullptr || !savedGame.isOpen) return;
    const Ref<NewSave> self(*this);
    services->ReadSavedGame(savedGame, [self](const std::string& error, const std::vector<uint8_t>& data) {
        if (NewSave* save = self.Get()) save->DataRead(error, data);
    });
}

void NewSave::DataRead(const std::string& error, const std::vector<uint8_t>& data) {
    if (!error.empty()) {
        ShowLog("load failse " + error);
        return;
    }
    spdlog::info("save game done");
    // A saved game without bytes is not a service error, so it gets its own message here. Passed
    // on, it would be refused by the parser as a string that is too short.
    if (data.empty()) {
        ShowLog("no save data");
        return;
    }
    spdlog::info("{}", data.size());
    ShowLog("Load done11");
    const std::string text = Decoded(data, 0, data.size());
    spdlog::info("string 22- {}", text);
    // These two lines only log the parts of the layout, before anything is validated. For the
    // string "0000000000000000000000000000 09 0000000000000001234" they give "09" and
    // "000000001234".
    spdlog::info("string -- {}", Decoded(data, SaveString::highestLevelAt, 2));
    // Sizes are unsigned: without the test, subtracting 12 from a shorter size would wrap to a
    // huge offset.
    spdlog::info("string -- {}", Decoded(data, data.size() < 12 ? 0 : data.size() - 12, 12));
    ShowLog("Load done22");
    Restore(text);
}

void NewSave::Restore(const std::string& text) {
    SaveGameControl* control = saveGameControl.Get();
    if (control == nullptr) return;
    // The whole string is checked before the store is touched, so a refusal leaves the progress on
    // this device as it was.
    const std::string refusal = control->LoadUserGameData(text);
    if (!refusal.empty()) {
        ShowLog("The cloud save was not restored. " + refusal);
        return;
    }
    // The message is built after the restore and reads the Gear back from the store. `Level` was
    // rescanned by `LoadUserGameData` and is the first level not open, hence the minus one: a scan
    // that stopped at 10 reports Level 9.
    const SaveStore* save = SaveStore::Current();
    ShowLog(fmt::format("Restored from the cloud: {} Gear, the campaign open up to Level {}.",
                        save != nullptr ? save->LoadInt(SaveKeys::gear) : 0, control->Level - 1));
}

void NewSave::SaveToCloud() {
    SaveGameControl* control = saveGameControl.Get();
    if (control == nullptr) return;
    // A value no shop sells (a save edited by hand) would make a string that no device can restore.
    const std::string text = control->SaveGameData();
    // `Refusal` judges the string built last, so it must be asked after `SaveGameData`, never
    // before it.
    if (std::string refusal = control->Refusal(); !refusal.empty()) {
        ShowLog("Not saved to the cloud. " + refusal);
        return;
    }
    // The string goes out byte for byte, without a terminator or a length; `DataRead` takes the
    // full size of the data as the text.
    Writesavegame(MySaveGame, std::vector<uint8_t>(text.begin(), text.end()));
}

void NewSave::Writesavegame(const SavedGame& savedGame, const std::vector<uint8_t>& data) {
    PlayServices* services = PlayServices::Current();
    if (!savedGame.isOpen) {
        spdlog::info("open save please");
        return;
    }
    if (services == nullptr) return;
    const Ref<NewSave> self(*this);
    services->WriteSavedGame(savedGame, data, [self](const std::string& error) {
        if (NewSave* save = self.Get()) save->Written(error);
    });
}

void NewSave::Written(const std::string& error) {
    if (!error.empty()) {
        spdlog::info("write false{}", error);
        ShowLog("Could not save to the cloud: " + error);
        return;
    }
    spdlog::info("write done!");
    ShowLog("Saved to the cloud.");
}

}  // namespace citadel
