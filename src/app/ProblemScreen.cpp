/*
 * Swaps everything the engine has loaded for a single scene: a canvas with a dark backdrop and a
 * centred message over it. The old scenes are unloaded before the new one is created, since
 * unloading afterwards would take the message with them.
 */
#include "app/ProblemScreen.h"

#include <sstream>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

namespace citadel {
namespace {

constexpr size_t kLineWidth = 60;

// An element covering its parent but for `margin` (a fraction of the parent) on every side.
RectTransform& Covering(GameObject& object, float margin) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // The anchors carry the whole size: a margin of 0.05 spans 0.05 to 0.95 of the parent, and the
    // zero size delta adds nothing to it.
    rect.SetAnchorMin(glm::vec2(margin));
    rect.SetAnchorMax(glm::vec2(1.0f - margin));
    rect.SetSizeDelta(glm::vec2(0.0f));
    return rect;
}

}  // namespace

void ProblemScreen::Show(Engine& engine, const std::string& problem) {
    engine.Scenes().UnloadAll();  // a battle without its database would play on behind the message
    Scene& scene = engine.Scenes().CreateScene("Problem");
    engine.Scenes().SetActiveScene(scene);
    GameObject& canvas = GameObject::Create("Canvas", &scene.Root());
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    GameObject& backdrop = GameObject::Create("Backdrop", &canvas.GetTransform());
    Covering(backdrop, 0.0f);
    backdrop.AddComponent<Image>().color = {0.08f, 0.08f, 0.1f, 1.0f};
    GameObject& message = GameObject::Create("Message", &canvas.GetTransform());
    Covering(message, 0.05f);
    Text& text = message.AddComponent<Text>();
    // Only the problem is wrapped; wrapping the whole message would swallow its blank lines, as
    // line breaks count as plain spaces there.
    text.text = "The game cannot start:\n\n" + Wrapped(problem, kLineWidth) + "\n\nClose the window to quit.";
    text.fontSize = 18;
    text.color = {0.95f, 0.95f, 0.95f, 1.0f};
    text.alignment = _TextAnchor::MiddleCenter;
}

std::string ProblemScreen::Wrapped(const std::string& text, size_t width) {
    std::istringstream words(text);
    std::string wrapped;
    size_t lineLength = 0;
    for (std::string word; words >> word;) {
        // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11 and are
        // split. An empty line takes any word, so a long one leaves no blank line before it.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    return wrapped;
}

}  // namespace citadel
