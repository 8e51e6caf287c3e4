// The description dialog's filling and slide-in.
#include "src/UI/DescriptionBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/DSL/DSL.h"

namespace UI {

void DescriptionBox::AboutToOpen(std::shared_ptr<Data> data) {
    if (!data)
        data = std::make_shared<Data>();
    AvatarBack->SetActive(data->IsCharacter);
    Title->SetText(data->Title);
    Content->SetText(data->Content);
    // Items show their picture; their where-to-obtain row comes with the inventory.
    ObtainSection->SetActive(false);
    ItemPreview->SetActive(data->IsItem);
    Icon->GetGameObject()->SetActive(!data->IsItem);
    if (!data->IsItem)
        Icon->SetSprite(data->Icon);
    (0.5f / Tweska::DSL::VCircOut(Box, Tweska::Members::RectTransform::AnchoredPosition, Engine::Vector2{0, -200},
                                  Engine::Vector2{0, 0}))
        .BindLifeCycle(GetGameObject())
        .Play({}, true);
}

} // namespace UI
