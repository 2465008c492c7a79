/*
 * Shows a countdown and passes its outcome to one callback. Begin stores the callback and starts
 * the routine; the countdown running out, the close on the first frame and the button all end in
 * Finish, where the first to arrive decides the outcome.
 */
#include "platform/local/AdPanel.h"

#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(AdPanel);

void AdPanel::Fields(FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("countdownText", countdownText);
    visitor.Field("closeButton", closeButton);
}

void AdPanel::Begin(const std::string& title, int seconds, bool closeAtOnce, std::function<void(bool)> done) {
    onDone = std::move(done);
    if (titleText) titleText->text = title;
    if (Button* button = closeButton ? closeButton->GetComponent<Button>() : nullptr)
        closeClick = button->onClick.Subscribe([this] { Close(); });
    StartRoutine(CountdownRoutine(seconds, closeAtOnce));
}

Routine AdPanel::CountdownRoutine(int seconds, bool closeAtOnce) {
    if (closeAtOnce) {
        co_await NextFrame{};
        Finish(false);
        co_return;
    }
    // With `seconds` at 3 the text reads 3, 2, 1 and the panel completes after the third wait;
    // zero or less completes without waiting.
    for (int left = seconds; left > 0; --left) {
        if (countdownText) countdownText->text = std::to_string(left);
        co_await RealSeconds(1.0f);
    }
    Finish(true);
}

void AdPanel::Close() { Finish(false); }

// A panel taken away with its scene (the game closing) reports nothing: nobody is left to pay.
void AdPanel::OnDisable() {
    closeClick.Reset();
    onDone = nullptr;
}

void AdPanel::Finish(bool completed) {
    if (!onDone) return;
    // Moved to a local before Destroy, since OnDisable clears the member; the emptied member makes
    // a later Finish return early.
    std::function<void(bool)> done = std::move(onDone);
    onDone = nullptr;
    Engine::Current().Destroy(GetGameObject());
    done(completed);
}

}  // namespace citadel
