/*
 * Checks that the damage number switch takes its state from the "DmgUi" key, is on when there is
 * no store or no saved value, and writes each click back at once. MapSave is the store whose raw
 * entries the tests can read, and Switch makes it current before the control starts and withdraws
 * it at the end. A test must therefore fill the store before it builds the Switch, and the store
 * must outlive it.
 */
#include "progression/UiDamageControl.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/BattleTestScene.h"
#include "platform/SaveStore.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// Bools share the int map as 0 or 1, and any nonzero int loads as true. A missing key loads as 0,
// so only HasKey tells a first run from a switch saved as off.
class MapSave : public SaveStore {
public:
    bool HasKey(const std::string& key) const override { return values.contains(key); }
    int LoadInt(const std::string& key) const override { return HasKey(key) ? values.at(key) : 0; }
    bool LoadBool(const std::string& key) const override { return LoadInt(key) != 0; }
    void SaveInt(int value, const std::string& key) override { values[key] = value; }
    void SaveBool(bool value, const std::string& key) override { values[key] = value ? 1 : 0; }

    std::map<std::string, int> values;
};

// A switch with its check mark, created in a scene while `store` (may be nullptr) is the current store.
struct Switch {
    explicit Switch(SaveStore* store) {
        SaveStore::SetCurrent(store);
        GameObject& mark = GameObject::Create("Check");
        control = &scene.Add<UiDamageControl>("DamageSwitch", [&](UiDamageControl& c) { c.CheckItem = mark; });
        scene.engine.Frame(kFrame);
    }
    // Runs before the scene member is destroyed, so the control is torn down with no current
    // store.
    ~Switch() { SaveStore::SetCurrent(nullptr); }
    bool MarkShown() const { return control->CheckItem->IsActiveSelf(); }

    BattleTestScene scene;
    UiDamageControl* control = nullptr;
};

TEST(UiDamageControlTest, TheSavedSwitchDecidesAndAFirstRunSavesNumbersOn) {
    struct Case {
        const char* what;
        bool hasStore;
        std::optional<int> saved;
        bool expected;
    };
    const Case cases[] = {
        {"no store", false, std::nullopt, true},
        {"first run", true, std::nullopt, true},
        {"saved on", true, 1, true},
        {"saved off", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapSave store;
        if (c.saved) store.SaveInt(*c.saved, "DmgUi");
        Switch damageSwitch(c.hasStore ? &store : nullptr);
        EXPECT_EQ(damageSwitch.control->DamageUi, c.expected);
        EXPECT_EQ(damageSwitch.MarkShown(), c.expected);
        // Each row builds a new control, so Instance must have moved on from the one destroyed
        // with the previous row.
        EXPECT_EQ(UiDamageControl::Instance.Get(), damageSwitch.control);
        if (c.hasStore) {
            // A missing key would load as false, so on the first run this also proves that the
            // default was written.
            EXPECT_EQ(store.LoadBool("DmgUi"), c.expected);
        }
    }
}

TEST(UiDamageControlTest, AClickFlipsTheMarkAndSavesAtOnce) {
    MapSave store;
    Switch damageSwitch(&store);
    // With nothing saved the switch starts on, so the first click stores 0 and the second stores
    // 1.
    damageSwitch.control->checkItemClick();
    EXPECT_FALSE(damageSwitch.control->DamageUi);
    EXPECT_FALSE(damageSwitch.MarkShown());
    EXPECT_EQ(store.values.at("DmgUi"), 0);
    damageSwitch.control->checkItemClick();
    EXPECT_TRUE(damageSwitch.MarkShown());
    EXPECT_EQ(store.values.at("DmgUi"), 1);
}

}  // namespace
}  // namespace citadel
