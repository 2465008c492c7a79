#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace citadel {

// Starts install attribution when the main menu opens and sends its start event.
class appsflyerControl : public Component {
    CITADEL_COMPONENT(appsflyerControl)
public:
    // Issued by the attribution service: 22 letters and digits.
    std::string devKey = "CitadelLocalDevKey2026";

    void Fields(FieldVisitor& visitor) override { visitor.Field("devKey", devKey); }

private:
    void Start() override;
};

}  // namespace citadel
