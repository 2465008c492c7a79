/*
 * Checks the wrappers that give code typed access to the parts of an interface element. UIObject
 * and UIButton look their parts up once, when built from a root object, by component on the root
 * and by name among its direct children; a part that isn't there leaves its field empty. The
 * remaining tests cover what works on such a wrapped element: showing and hiding, cloning and
 * pointer callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIObject.h"

namespace citadel {
namespace {

// Has no battle scene: an engine with one empty scene is enough to create objects in, and no frame
// is ever run.
class UIObjectTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    // A root with the three components the wrappers look for on the root itself. Children are left
    // to the test, as their names are what is being matched.
    GameObject& Element() {
        GameObject& root = GameObject::Create("Element");
        root.AddComponent<RectTransform>();
        root.AddComponent<Image>();
        root.AddComponent<Button>();
        return root;
    }
    static Text& TextChild(GameObject& root, const std::string& name) {
        return GameObject::Create(name, &root.GetTransform()).AddComponent<Text>();
    }
    static Image& ImageChild(GameObject& root, const std::string& name) {
        return GameObject::Create(name, &root.GetTransform()).AddComponent<Image>();
    }
    Engine engine;
};

TEST_F(UIObjectTest, FindsItsPartsByTheNamesOfDirectChildren) {
    GameObject& root = Element();
    Image& icon = ImageChild(root, "Image");
    Text& label = TextChild(root, "Text");
    // Puts a second "Text" one level deeper, which a search through all descendants could pick up.
    GameObject& nested = GameObject::Create("Inner", &root.GetTransform());
    GameObject::Create("Text", &nested.GetTransform()).AddComponent<Text>();

    const UIObject item(root);
    EXPECT_EQ(item.rootObj, &root);
    EXPECT_EQ(&item.rootT(), &root.GetTransform());
    EXPECT_EQ(item.rectT, root.GetComponent<RectTransform>());
    EXPECT_EQ(item.imgRoot, root.GetComponent<Image>());
    EXPECT_EQ(item.imgIcon, &icon);
    EXPECT_EQ(item.label, &label) << "a grandchild named Text is not the label";
}

TEST_F(UIObjectTest, MissingChildrenLeaveTheFieldsEmpty) {
    GameObject& root = GameObject::Create("Bare");
    GameObject::Create("Icon", &root.GetTransform()).AddComponent<Image>();
    // Built as a UIButton, so the fields of the base and of the button are both checked. The root
    // has no Image or Button of its own, and its one image child has a name that doesn't match.
    const UIButton item(root);
    EXPECT_FALSE(item.imgRoot);
    EXPECT_FALSE(item.imgIcon) << "only a child named exactly Image counts";
    EXPECT_FALSE(item.label);
    EXPECT_FALSE(item.button);
    EXPECT_FALSE(item.imgHighlight);
}

TEST_F(UIObjectTest, ButtonFindsItsLabelsAndHighlights) {
    GameObject& root = Element();
    Text& label = TextChild(root, "Text");
    Text& alt = TextChild(root, "TextAlt");
    Text& alt2 = TextChild(root, "TextAlt2");
    Image& highlight = ImageChild(root, "Highlight");
    Image& hover = ImageChild(root, "HoverHighlight");
    Image& disabled = ImageChild(root, "DisableHighlight");

    const UIButton button(root);
    EXPECT_EQ(button.label, &label) << "the base lookups run too";
    EXPECT_EQ(button.labelAlt, &alt);
    EXPECT_EQ(button.labelAlt2, &alt2);
    EXPECT_EQ(button.imgHighlight, &highlight);
    EXPECT_EQ(button.imgHoverHighlight, &hover);
    EXPECT_EQ(button.imgDisHighlight, &disabled);
    EXPECT_EQ(button.button, root.GetComponent<Button>());
}

TEST_F(UIObjectTest, ShowingAButtonTurnsItsHoverAndDisabledHighlightsOff) {
    GameObject& root = Element();
    Image& hover = ImageChild(root, "HoverHighlight");
    Image& disabled = ImageChild(root, "DisableHighlight");
    UIButton button(root);

    // Hiding turns off the root alone. The highlight is no longer visible, but its own switch
    // stays on, hence the check on its self state and not on the one inherited from the parent.
    button.SetActive(false);
    EXPECT_FALSE(root.IsActive());
    EXPECT_TRUE(hover.GetGameObject().IsActiveSelf()) << "hiding leaves the highlights alone";
    // Showing resets both highlights, so a button hidden while hovered or disabled doesn't come
    // back lit.
    button.SetActive(true);
    EXPECT_TRUE(root.IsActive());
    EXPECT_FALSE(hover.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(disabled.GetGameObject().IsActiveSelf());
}

TEST_F(UIObjectTest, CloneCopiesUnderTheSameParentAtAnOffset) {
    GameObject& parent = GameObject::Create("Bar");
    GameObject& root = Element();
    // Passing false keeps the local values instead of the world position; the local position and
    // scale are then set relative to the bar.
    root.GetTransform().SetParent(&parent.GetTransform(), false);
    root.GetTransform().SetLocalPosition({10, 20, 0});
    // A scale other than 1 makes it visible that the clone does not take it over but is set back
    // to 1.
    root.GetTransform().SetLocalScale({2, 2, 2});
    TextChild(root, "Text");

    // The offset is added to the source's local position: 10 + 5 = 15 on x, with 20 unchanged on
    // y.
    const UIButton named = UIButton::Clone(root, "Button2", {5, 0, 0});
    // Without a name given, the copy takes the source's, with no clone suffix added.
    const UIObject unnamed = UIObject::Clone(root);
    EXPECT_NE(named.rootObj, &root);
    EXPECT_EQ(named.rootObj->name, "Button2");
    EXPECT_EQ(unnamed.rootObj->name, "Element");
    EXPECT_EQ(named.rootT().GetParent(), &parent.GetTransform());
    EXPECT_EQ(named.rootT().GetLocalPosition(), glm::vec3(15, 20, 0));
    EXPECT_EQ(named.rootT().GetLocalScale(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(named.label) << "the copy is wrapped with its own parts";
    // Child 0 of the source is its label. The copy's label must be a different object, or changing
    // the copy's text would change the source's.
    EXPECT_NE(named.label.Get(), root.GetTransform().GetChild(0).GetGameObject().GetComponent<Text>());
}

TEST_F(UIObjectTest, CallbacksHearThePointerWithTheElementAndPointerId) {
    GameObject& root = Element();
    UIObject item(root);
    std::vector<std::string> heard;
    auto named = [&](const char* what) {
        // `what` is copied because it is a parameter of the outer lambda and is gone once that
        // returns; `heard` outlives the handlers and is taken by reference.
        return [&heard, what](GameObject* obj) { heard.push_back(std::string(what) + " " + obj->name); };
    };
    // The handlers go in the order enter, exit, down, up. Exit and up are left null here to check
    // that their events pass without a call.
    item.SetCallback(
        named("enter"), nullptr,
        [&](GameObject* obj, int id) { heard.push_back("down " + obj->name + " " + std::to_string(id)); }, nullptr);
    ASSERT_TRUE(item.itemCallback);

    // The pointer events are called directly on the callback component, so no event system or hit
    // test is needed.
    item.itemCallback->OnPointerEnter({});
    item.itemCallback->OnPointerExit({});
    item.itemCallback->OnPointerDown({.pointerId = 3});
    item.itemCallback->OnPointerUp({.pointerId = 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Element", "down Element 3"})) << "empty delegates are skipped";
}

}  // namespace
}  // namespace citadel
