#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlayServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class SaveGameControl;
class Text;

// The saved game "TestingSameName" of the play services, which carries the cloud-save string between the
// player's devices as its UTF-8 bytes. The settings screen's two buttons save the string built from this device's
// progress into it and restore this device from the string it holds; `LogText` tells the player how it went.
class NewSave : public Component {
    CITADEL_COMPONENT(NewSave)
public:
    static constexpr const char* savedGameName = "TestingSameName";

    SavedGame MySaveGame;  // opened before the first frame
    Ref<Text> LogText;
    Ref<SaveGameControl> saveGameControl;
    Ref<GameObject> saveButton;
    Ref<GameObject> restoreButton;

    void Fields(FieldVisitor& visitor) override;

    void OpenSaveGame();
    void ShowSaveGameui();
    void LoadGame();
    void ReadSaveGame(const SavedGame& savedGame);
    void Writesavegame(const SavedGame& savedGame, const std::vector<uint8_t>& data);

    // The settings screen's buttons.
    void SaveToCloud();
    void RestoreFromCloud() { LoadGame(); }

private:
    void Start() override { OpenSaveGame(); }
    void OnEnable() override;
    void OnDisable() override;

    void Opened(const std::string& error, const SavedGame& game);
    void DataRead(const std::string& error, const std::vector<uint8_t>& data);
    void Restore(const std::string& text);
    void Written(const std::string& error);
    void ShowLog(const std::string& text);

    std::vector<Subscription> clicks;
};

}  // namespace citadel
