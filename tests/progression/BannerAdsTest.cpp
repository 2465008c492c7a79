/*
 * Runs the banner once for each value of the saved Ads flag, checking its placement and first
 * visibility after the scene has run, then driving it by direct calls. The flag decides the first
 * visibility and the log line; the anchor and the later calls give the same results in both
 * passes.
 */
#include "progression/BannerAds.h"

#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/RectTransform.h"

namespace citadel {
namespace {

TEST(BannerAdsTest, TheStandInShowsAgainstItsAnchorUntilAdvertisementsAreRemoved) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "shown");
        test::ProgressionScene scene("LevelSelect");
        scene.save.SaveInt(removed ? 1 : 0, "Ads");
        GameObject& strip = GameObject::Create("Strip");
        RectTransform& rect = strip.AddComponent<RectTransform>();
        // Hidden beforehand, so in the shown pass an active strip proves that the banner switched
        // it on.
        strip.SetActive(false);
        LogCapture log;
        BannerAds& banner = scene.Add<BannerAds>("Banner", [&](BannerAds& b) {
            b.banner = strip;
            b.anchor = _TextAnchor::UpperRight;
        });
        scene.RunSeconds(0.05);
        EXPECT_EQ(strip.IsActiveSelf(), !removed);
        EXPECT_EQ(log.Text().find("Ads have removed") != std::string::npos, removed);
        EXPECT_EQ(rect.GetAnchorMin(), glm::vec2(1, 1));
        EXPECT_EQ(rect.GetPivot(), glm::vec2(1, 1));
        EXPECT_EQ(banner.sceneBannerId(), "LevelSelect_Banner");
        banner.HideBanner();
        EXPECT_FALSE(strip.IsActiveSelf());
        banner.ShowBanner();
        EXPECT_TRUE(strip.IsActiveSelf());
        // A notice that takes the banner's place gives it back only as it was last asked to be.
        banner.MakeRoom(true);
        EXPECT_FALSE(strip.IsActiveSelf());
        banner.MakeRoom(false);
        EXPECT_TRUE(strip.IsActiveSelf());
        banner.MakeRoom(true);
        // Asked while the strip is already hidden, so only the state after MakeRoom(false) can
        // tell whether the request was remembered.
        banner.HideBanner();
        banner.MakeRoom(false);
        EXPECT_FALSE(strip.IsActiveSelf());
    }
}

}  // namespace
}  // namespace citadel
