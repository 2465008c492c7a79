#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class BannerAds;
class GameObject;
class Text;

// A strip on every menu that tells the player when saving fails (a full disk, a read-only file): progress is
// kept for this session but will not survive it until the disk takes writes again. It takes the place of the
// canvas's advertisement banner while it shows: the bottom of a menu has room for one strip.
class SaveNotice : public Component {
    CITADEL_COMPONENT(SaveNotice)
public:
    static constexpr const char* problemPrefix = "Progress cannot be saved: ";

    Ref<GameObject> panel;
    Ref<Text> message;

    void Fields(FieldVisitor& visitor) override;

private:
    void Start() override;
    void Update() override;
    void Show(const std::string& problem);
    BannerAds* CanvasBanner() const;

    std::string shown;
};

}  // namespace citadel
