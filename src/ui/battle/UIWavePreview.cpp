/*
 * Turns the next wave into a row of items, one per kind of creep. `Refresh` asks the spawn manager
 * for the wave, `EntriesOf` merges its sub-waves into `entries`, and `Fill` writes each entry into
 * an item that is reused from wave to wave. It runs once at the start and again at each new wave.
 */
#include "ui/battle/UIWavePreview.h"

#include <algorithm>

#include "battle/core/Citadel.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/Wave.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIWavePreview);

namespace {

// The colour a creep is seen in: that of the first part of its model.
glm::vec4 ModelColor(const GameObject& creep) {
    const MeshRenderer* part = creep.GetComponentInChildren<MeshRenderer>(true);
    return part != nullptr ? part->color : glm::vec4(1.0f);
}

}  // namespace

void UIWavePreview::Fields(FieldVisitor& visitor) { visitor.Field("itemObj", itemObj); }

void UIWavePreview::Awake() { instance.Set(*this); }

void UIWavePreview::OnDestroy() { instance.Clear(*this); }

void UIWavePreview::OnEnable() {
    newWaveSub = Citadel::onNewWaveE.Subscribe([this](int) { Refresh(); });
}

void UIWavePreview::OnDisable() { newWaveSub.Reset(); }

void UIWavePreview::Start() {
    // The authored item becomes entry 0. Without one the list stays empty, and `Refresh` fills no
    // items.
    if (itemObj) itemList.emplace_back(*itemObj);
    // A wave names no more kinds than it has sub-waves.
    if (const SpawnManager* manager = SpawnManager::instance.Get())
        for (const Wave& wave : manager->waveList) entries.reserve(wave.subWaveList.size());
    Refresh();
}

const UnitCreep* UIWavePreview::CreepOf(const SubWave& subWave) {
    const UnitCreep* creep = subWave.unit ? subWave.unit->GetComponent<UnitCreep>() : nullptr;
    // A count of zero sends nothing, so such a sub-wave gives no entry and no boss.
    return subWave.count > 0 ? creep : nullptr;
}

void UIWavePreview::EntriesOf(const Wave& wave, std::vector<Entry>& entries) {
    entries.clear();
    for (const SubWave& subWave : wave.subWaveList) {
        const UnitCreep* creep = CreepOf(subWave);
        if (creep == nullptr) continue;
        // Kinds are told apart by template, not by name: sub-waves of 5 A, 3 B and 2 A give A 7,
        // then B 3.
        auto known = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& entry) { return entry.creep == subWave.unit; });
        if (known != entries.end()) {
            known->count += subWave.count;
            continue;
        }
        // The name and icon are views into the template's own strings, so an entry must not
        // outlive its template.
        entries.push_back({subWave.unit, creep->unitName,
                           creep->iconSprite.empty() ? creep->unitName : creep->iconSprite, ModelColor(*subWave.unit),
                           subWave.count, creep->flying, creep->boss});
    }
}

bool UIWavePreview::SendsBoss(const Wave& wave) {
    return std::any_of(wave.subWaveList.begin(), wave.subWaveList.end(), [](const SubWave& subWave) {
        const UnitCreep* creep = CreepOf(subWave);
        return creep != nullptr && creep->boss;
    });
}

void UIWavePreview::Refresh() {
    const Wave* next = SpawnManager::GetNextWave();
    if (next != nullptr)
        EntriesOf(*next, entries);
    else
        entries.clear();
    if (!itemList.empty()) {
        for (size_t i = 0; i < entries.size(); ++i) Fill(Item(i), entries[i]);
        // Going from four kinds to two hides items 2 and 3, which still hold the previous wave.
        for (size_t i = entries.size(); i < itemList.size(); ++i) itemList[i].rootObj->SetActive(false);
    }
    GetGameObject().SetActive(!entries.empty());
}

// The authored item first, copies of it after it, as many as the widest wave so far needed.
UIObject& UIWavePreview::Item(size_t index) {
    // The authored item counts as the first, so the first copy is named "Creep2".
    while (itemList.size() <= index)
        itemList.push_back(UIObject::Clone(*itemObj, kItemName + std::to_string(itemList.size() + 1)));
    return itemList[index];
}

void UIWavePreview::Fill(UIObject& item, const Entry& entry) {
    item.rootObj->SetActive(true);
    if (item.imgIcon) {
        item.imgIcon->sprite = entry.icon;
        item.imgIcon->color = entry.color;
    }
    if (item.label) item.label->text = "x" + std::to_string(entry.count);
    // A flying boss shows only the boss mark. Other kinds get an empty text, which clears what the
    // item showed for an earlier wave.
    if (Transform* mark = item.rootObj->GetTransform().Find("TextAlt"))
        if (Text* text = mark->GetGameObject().GetComponent<Text>())
            text->text = entry.boss ? kBossMark : entry.flying ? kFlyingMark : "";
}

}  // namespace citadel
