// The description dialog's filling and slide-in.
#include "src/UI/DescriptionBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/DSL/DSL.h"

namespace UI {

// Fills the dialog from one data object each time it is about to open, then starts the half-second
// slide up from 200 below its resting place. Null data is replaced by a default one, which leaves
// the texts empty and hides the optional parts. The tip's jump is kept in tipJump_ for
// InvokeObtainTip, which does nothing while none is set.
void DescriptionBox::AboutToOpen(std::shared_ptr<Data> data) {
    if (!data)
        data = std::make_shared<Data>();
    AvatarBack->SetActive(data->IsCharacter);
    Title->SetText(data->Title);
    Content->SetText(data->Content);
    ObtainSection->SetActive(data->IsItem && data->Tip.has_value());
    // Reset on every opening, so a box without a tip can't run the jump of an item shown before.
    tipJump_ = {};
    if (data->IsItem && data->Tip) {
        TipIcon->SetSprite(data->Tip->Icon);
        TipIcon->SetEnabled(data->Tip->Icon != nullptr);
        TipTitle->SetText(data->Tip->Title);
        tipJump_ = data->Tip->Jump;
    }
    ItemPreview->SetActive(data->IsItem);
    Icon->SetSprite(data->Icon);
    // No picture: no blank square either.
    Icon->SetEnabled(data->Icon != nullptr);
    (0.5f / Tweska::DSL::VCircOut(Box, Tweska::Members::RectTransform::AnchoredPosition,
                                  Engine::Vector2{0, -200}, Engine::Vector2{0, 0}))
        .BindLifeCycle(GetGameObject())
        .Play({}, true);
}

void DescriptionBox::InvokeObtainTip() {
    if (tipJump_) tipJump_(this);
}

} // namespace UI
