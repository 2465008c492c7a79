#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TextAnchor.h"

namespace citadel {

class GameObject;

// A banner advertisement on a menu screen. No ad network is reachable here, so the banner is a local stand-in
// strip placed against `anchor` of its canvas; it shows unless the player bought the removal of advertisements or
// a notice the player must read needs its place.
class BannerAds : public Component {
    CITADEL_COMPONENT(BannerAds)
public:
    static constexpr const char* adsRemovedText = "Ads have removed";

    _TextAnchor anchor = _TextAnchor::LowerCenter;
    Ref<GameObject> banner;  // the stand-in strip, a child of a canvas

    void Fields(FieldVisitor& visitor) override;

    // The loaded scene's name, "_" and the banner's object name: "LevelSelect_Banner".
    std::string sceneBannerId() const;
    void ShowBanner();
    void HideBanner();
    // While `room` holds the strip stays hidden, whatever Show/HideBanner asked, and comes back after.
    void MakeRoom(bool room);

private:
    void Awake() override;
    void Start() override;
    void Apply();

    bool wanted = false;
    bool makingRoom = false;
};

}  // namespace citadel
