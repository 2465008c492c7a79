#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class Text;
class TextOverlay;

// Floating damage and healing numbers: each request rises from its world point and fades in game time.
class UITextOverlay : public Component {
    CITADEL_COMPONENT(UITextOverlay)
public:
    static constexpr size_t kPoolSize = 20;
    static constexpr const char* kCopyPrefix = "Text ";  // copies are "Text 1", "Text 2", ...
    static constexpr float kBaseRise = 35;               // screen pixels above the point
    static constexpr float kRiseSpeed = 100;             // screen pixels per second of game time
    static constexpr float kZoomedScale = 1.5f;

    static inline SceneSingleton<UITextOverlay> instance;

    std::vector<Ref<Text>> textOverlayList;  // authored with the template as its only entry
    float textDuration = 1;                  // seconds
    glm::vec4 defaultColor{1.0f};            // taken from the template
    int defaultFontSize = 14;                // taken from the template

    void Fields(FieldVisitor& visitor) override;

    void NewTextOverlay(const TextOverlay& overlay);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static bool TextsShown();
    Text* FreeText();
    void ReserveTextRoom(size_t added);
    Routine TextRoutine(Ref<Text> text, glm::vec3 pos);
    static Routine ZoomRoutine(Ref<Text> text, float rate);
    static Routine ScaleRoutine(Ref<Text> text, float from, float to, float rate);

    float durationMultiplier = 1;
    Subscription overlaySub;
};

}  // namespace citadel
