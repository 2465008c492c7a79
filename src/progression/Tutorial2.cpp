#include "progression/Tutorial2.h"

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Tutorial2);

void Tutorial2::Fields(FieldVisitor& visitor) {
    visitor.Field("ListTT", ListTT);
    visitor.Field("ClickCount", ClickCount);
    visitor.Field("nextButton", nextButton);
}

void Tutorial2::OnEnable() {
    nextClick = MenuButton::OnClick(nextButton, [this] { BtnFc(); });
}

void Tutorial2::OnDisable() { nextClick.Reset(); }

void Tutorial2::Show(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(ListTT.size()) && ListTT[index]) ListTT[index]->SetActive(shown);
}

// Panel 16 is a hint that stays beside panels 3 to 13; the fourteenth press brings panel 3 back beside the last.
void Tutorial2::BtnFc() {
    ++ClickCount;
    if (ClickCount == 3) {
        Show(2, false);
        Show(3, true);
        Show(16, true);
    } else if (ClickCount >= 1 && ClickCount <= 13) {
        Show(ClickCount - 1, false);
        Show(ClickCount, true);
    } else if (ClickCount == 14) {
        Show(13, false);
        Show(16, false);
        Show(3, true);
        Show(14, true);
    } else if (ClickCount == doneCount) {
        Show(15, false);
        if (SaveStore* save = SaveStore::Current()) save->SaveInt(1, SaveKeys::tutorial);
        // Later presses change nothing, so the button has done its work.
        if (nextButton) nextButton->SetActive(false);
    }
}

}  // namespace citadel
