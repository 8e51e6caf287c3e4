// Modifiers::Panel::ModifierDetailItem: the card's texts, icon, measuring and folding.
#include "src/Modifiers/Panel/ModifierDetailItem.h"

#include "src/Modifiers/Panel/ModifierPanelLayout.h"
#include "src/Modifiers/Panel/ModifierView.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/DSL/DSL.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace Modifiers::Panel {

namespace {
namespace DSL = Tweska::DSL;
namespace Members = Tweska::Members;
} // namespace

// Drives one modifier card. Awake fills in the texts and icon for Mod and stores the rect that the
// later steps use, so it has to run before them. Update compares the modifier's switch with the
// state last shown and animates the height when they differ, while LateUpdate passes each height
// change on to the parent list.
std::string_view ModifierDetailItem::Key() const {
    for (const auto& [modifier, key] : ModLangKeyMap())
        if (modifier == Mod)
            return key;
    return {};
}

void ModifierDetailItem::Awake() {
    const std::string key(Key());
    Title->SetText(Translation::Lang::Get(key));
    Content->SetText(Translation::Lang::Get(key + ".Description"));
    Engine::RegisterRenderContentLoaders();
    Icon->SetSprite(Quenta::ResManager::Instance().Load<Engine::Sprite>(ModifierIconUri(Mod),
                                                                        Quenta::ResUsage::AsResUser(Icon)));
    rect = GetGameObject()->GetRectTransform();
    width = rect->GetRect().width; // the template's width until the first measure
}

void ModifierDetailItem::Start() {
    GetContentSize();
}

void ModifierDetailItem::GetContentSize() {
    // The layout is rebuilt first so that the preferred height fits the text's current width.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Content->GetRectTransform());
    height = Content->PreferredHeight() + TitleBand + BottomMargin;
    width = rect->GetRect().width;
}

void ModifierDetailItem::OnEnable() {
    // A resize still running from before would overwrite the folded size set next.
    sizeAnimator.Stop();
    rect->SetSizeDelta({width, FoldedHeight});
    delay = 0.5f;
    // Storing the opposite of the switch makes the first Update see a change for an allowed
    // modifier that is on, and unfold its card. One that is on but forbidden gives false on both
    // sides and stays folded.
    lstStatus = !ModifierManager::IsOn(Mod);
}

void ModifierDetailItem::Update() {
    const ModifierView* view = ModifierView::Instance();
    // Without a view or a list, nothing counts as forbidden.
    const bool forbidden = view != nullptr && view->ForbiddenModeList &&
                           std::find(view->ForbiddenModeList->begin(), view->ForbiddenModeList->end(), Mod) !=
                               view->ForbiddenModeList->end();
    const bool unfold = ModifierManager::IsOn(Mod) && !forbidden;
    if (unfold == lstStatus)
        return;
    lstStatus = unfold;
    if (unfold) {
        GetTransform()->SetAsFirstSibling();
        // Moved after the card, so the ban text ends up first and the card second.
        if (view != nullptr && view->BanText != nullptr)
            view->BanText->GetTransform()->SetAsFirstSibling();
    }
    GetContentSize();
    const Engine::Vector2 to = unfold ? Engine::Vector2{width, height} : Engine::Vector2{width, FoldedHeight};
    sizeAnimator.Stop();
    sizeAnimator = (delay + (0.5f / DSL::VBackOut(rect, Members::RectTransform::SizeDelta, DSL::ToThis(to))))
                       .BindLifeCycle(GetGameObject());
    sizeAnimator.Play();
    // The delay set in OnEnable serves just the first change; later ones start at once.
    delay = 0;
}

void ModifierDetailItem::LateUpdate() {
    const float shown = rect->SizeDelta().y;
    // Frames in which the height stands still leave the list's layout alone.
    if (shown == laidOutHeight)
        return;
    laidOutHeight = shown;
    if (auto* list = dynamic_cast<Engine::RectTransform*>(GetTransform()->Parent()))
        Engine::LayoutRebuilder::MarkLayoutForRebuild(list);
}

} // namespace Modifiers::Panel
