#pragma once

#include <span>
#include <string>

#include "platform/engine/GameObject.h"

namespace citadel {

enum class _ProbeMode : int32_t { Idle = 0, Walk = 1, Run = 2 };
std::span<const char* const> EnumNames(_ProbeMode);

// A component with one field of each kind content files set, counting the hooks the engine calls on it.
class ContentProbe : public Component {
    CITADEL_COMPONENT(ContentProbe)
public:
    float speed = 1.0f;
    int32_t count = 3;
    std::string label = "probe";
    _ProbeMode mode = _ProbeMode::Idle;
    Ref<GameObject> target;
    Ref<ContentProbe> partner;

    static inline int awakes = 0;
    static inline int updates = 0;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
};

}  // namespace citadel
