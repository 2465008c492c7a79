#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace citadel {

// Reports its screen to analytics, named by the level list's current entry, with the class set on the component.
class TrackNameFirebase : public Component {
    CITADEL_COMPONENT(TrackNameFirebase)
public:
    std::string ScreenClass;

    void Fields(FieldVisitor& visitor) override { visitor.Field("ScreenClass", ScreenClass); }

private:
    void Start() override;
};

}  // namespace citadel
