#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The local stand-in for a full-screen advertisement: a panel over everything with a countdown and a close
// button. Closing before the countdown ends is a skip; a countdown that runs out completes the advertisement.
// Runs in real time, so a paused battle does not hold it.
class AdPanel : public Component {
    CITADEL_COMPONENT(AdPanel)
public:
    static constexpr const char* templateName = "UI/AdPanel";

    Ref<Text> titleText;
    Ref<Text> countdownText;
    Ref<GameObject> closeButton;

    void Fields(FieldVisitor& visitor) override;

    // `done(completed)` is called once, when the panel closes; the panel then removes itself. With `closeAtOnce`
    // it closes on its first frame (a player who always skips).
    void Begin(const std::string& title, int seconds, bool closeAtOnce, std::function<void(bool)> done);
    void Close();

private:
    void OnDisable() override;
    Routine CountdownRoutine(int seconds, bool closeAtOnce);
    void Finish(bool completed);

    std::function<void(bool)> onDone;
    Subscription closeClick;
};

}  // namespace citadel
