// Modifiers::Panel: the panel's scene built in code: the backdrop, titles, toggles on their circles,
// the detail list, the notice, the leaves, and the templates of the click effect and the cards.
#include "src/Modifiers/Panel/ModifierDetailItem.h"
#include "src/Modifiers/Panel/ModifierIcon.h"
#include "src/Modifiers/Panel/ModifierPanelArt.h"
#include "src/Modifiers/Panel/ModifierPanelLayout.h"
#include "src/Modifiers/Panel/ModifierView.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Utils/ColorUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIResources.h"

#include <cmath>
#include <map>

namespace Modifiers::Panel {

namespace {

using Tweska::Utils::ColorUtils::WhiteClear;

// Builds the whole panel as a tree of objects and hands the pieces to ModifierView, which shows,
// hides and animates them. Create makes the host inactive, fills in the view and the icons, links
// the conflicts in a second pass and activates the host last, with the canvas inside still off.
// Children are created from back to front, so their order decides what covers what. Many parts
// start fully clear or inactive and stay unseen until other code changes them. The click effect
// and the cards are registered as templates rather than placed here.
constexpr Engine::Vector2 IconCentre{-450, -70};
constexpr float IconSize = 100;
constexpr float CardWidth = 760;
constexpr Engine::Color CardColor{0.11f, 0.13f, 0.2f, 0.92f};
constexpr Engine::Color Caption{0.78f, 0.8f, 0.88f, 1};

// With both anchors on one point the size is absolute and the position is the pivot's offset from
// that point: {60, -70} with anchor {0, 1} lies 60 right of and 70 below the parent's top left
// corner.
Engine::RectTransform* Place(Engine::GameObject* object, Engine::Vector2 position, Engine::Vector2 size,
                             Engine::Vector2 anchor = {0.5f, 0.5f}, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    Engine::RectTransform* rect = object->GetRectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Anchors on opposite corners with a zero size delta make the rect follow the parent's size.
void Stretch(Engine::GameObject* object) {
    Engine::RectTransform* rect = object->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// Raycasts are off unless asked for, so decoration drawn over the toggles does not take their
// clicks.
Engine::Image* MakeImage(Engine::Transform* parent, const char* name, std::shared_ptr<Engine::Sprite> sprite,
                         Engine::Color color, bool raycast = false) {
    Engine::GameObject* object = Engine::GameObject::CreateUI(name, parent);
    auto* image = object->AddComponent<Engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Engine::Label* MakeLabel(Engine::Transform* parent, const std::string& text, float size, Engine::Color color,
                         Engine::TextAnchor alignment) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

// Petals drifting across the panel while SweetDream is on.
class BlowingLeavesDrift final : public Engine::Behaviour {
public:
    // Filled by Create with the children of this same object; the pointers are not owned.
    std::vector<Engine::RectTransform*> Leaves;

protected:
    void OnEnable() override { time_ = 0; }
    void Update() override {
        time_ += Engine::Time::UnscaledDeltaTime();
        for (std::size_t i = 0; i < Leaves.size(); ++i) {
            const float phase = static_cast<float>(i) * 1.7f;
            // One crossing takes 1 / 0.08 = 12.5 seconds, and the index spreads the petals evenly
            // along it: with 9 of them, number 3 starts at t = 0.33, x = -333. fmod sends a petal
            // back to the left once it reaches x = 1000.
            const float t =
                std::fmod(time_ * 0.08f + static_cast<float>(i) / static_cast<float>(Leaves.size()), 1.0f);
            const float x = -1000 + 2000 * t;
            // Falls from 420 to -480 with a sway of 60 either way; phase keeps the petals from
            // swaying and turning in step.
            const float y = 420 - 900 * t + 60 * std::sin(time_ * 1.3f + phase);
            Leaves[i]->SetAnchoredPosition({x, y});
            Leaves[i]->SetLocalEulerAngles({0, 0, std::fmod(time_ * 40 + phase * 50, 360.0f)});
        }
    }

private:
    float time_ = 0;
};

// Keeps the open button's caption on the number of modifiers that are on.
class ModifierOpenCaption final : public Engine::Behaviour {
public:
    Engine::Label* Caption = nullptr;

protected:
    // Counts every frame but rebuilds the text only when the number differs from the one shown. At
    // zero the name stands alone, without a number.
    void Update() override {
        int count = 0;
        for (const auto& [modifier, key] : ModLangKeyMap()) {
            (void)key;
            count += ModifierManager::IsOn(modifier) ? 1 : 0;
        }
        if (count == shown_)
            return;
        shown_ = count;
        const std::string name = Translation::Lang::Get("Modifier.Open");
        Caption->SetText(count > 0 ? name + "  <b>" + std::to_string(count) + "</b>" : name);
    }

private:
    // No count can be -1, so the first Update writes the caption even when nothing is on.
    int shown_ = -1;
};

void BuildHitEffect(Engine::GameObject& root) {
    // The rect is 130 wide and the ring's line sits at 0.9 of that, so with the scale going from
    // 0.8 to 1.7 the circle grows from about 94 to 199 across.
    root.GetRectTransform()->SetSizeDelta({IconSize * 1.3f, IconSize * 1.3f});
    auto* image = root.AddComponent<Engine::Image>();
    image->SetSprite(Art::Ring());
    image->SetRaycastTarget(false);
    auto* effect = root.AddComponent<ModifierHitEffect>();
    // ModifierHitEffect uses Ring in OnEnable without a null check, so it must be set before a
    // copy is activated.
    effect->Ring = image;
    auto* poolable = root.AddComponent<Quenta::PoolableObject>();
    poolable->MainComponent = effect;
}

void BuildDetailCard(Engine::GameObject& root) {
    Engine::RectTransform* rect = root.GetRectTransform();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    // A pivot on the top edge makes the card grow downwards when its height changes.
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({CardWidth, ModifierDetailItem::FoldedHeight});
    auto* background = root.AddComponent<Engine::Image>();
    background->SetSprite(Engine::UIResources::RoundedRectSprite());
    background->SetType(Engine::ImageType::Sliced);
    background->SetColor(CardColor);
    background->SetRaycastTarget(false);
    // Cuts off the title, icon and text while the card is lower than they reach.
    root.AddComponent<Engine::RectMask>();
    auto* card = root.AddComponent<ModifierDetailItem>();
    Engine::Image* icon = MakeImage(root.GetTransform(), "Icon", nullptr, {1, 1, 1, 1});
    icon->SetPreserveAspect(true);
    // The icon, title and text hang from the top left corner, so they keep their place while the
    // card unfolds.
    Place(icon->GetGameObject(), {28, -18}, {60, 60}, {0, 1}, {0, 1});
    card->Icon = icon;
    card->Title = MakeLabel(root.GetTransform(), "", 38, {1, 1, 1, 1}, Engine::TextAnchor::MiddleLeft);
    card->Title->SetFontStyle(Engine::FontStyle::Bold);
    Place(card->Title->GetGameObject(), {108, -18}, {CardWidth - 140, 60}, {0, 1}, {0, 1});
    card->Content = MakeLabel(root.GetTransform(), "", 28, Caption, Engine::TextAnchor::UpperLeft);
    card->Content->SetWrapping(true);
    // The text starts right under the title band and leaves 36 on either side: 760 - 72 = 688
    // wide. The height of 40 is just a starting value, as the text wraps.
    Place(card->Content->GetGameObject(), {36, -ModifierDetailItem::TitleBand}, {CardWidth - 72, 40}, {0, 1},
          {0, 1});
}

} // namespace

// The names must match the ones used for loading: "ModifierHit" also appears in
// ModifierIcon::HitEffectUri and in its pool registration.
void RegisterModifierPanelTemplates() {
    Engine::Templates::Register("ModifierHit", BuildHitEffect, true);
    Engine::Templates::Register(ModifierDetailItem::TemplatePath, BuildDetailCard, true);
}

// The handler looks up Instance on each click instead of keeping a pointer, so the button can be
// made before the view exists, and a click does nothing while there is none.
Engine::Button* ModifierView::CreateOpenButton(Engine::Transform* parent) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, Translation::Lang::Get("Modifier.Open"));
    button->GetGameObject()->SetName("ModifierButton");
    button->GetRectTransform()->SetSizeDelta({260, 64});
    auto* caption = button->GetGameObject()->AddComponent<ModifierOpenCaption>();
    // Takes the label that CreateButton put inside the button, so the button's own text is what
    // gets updated.
    caption->Caption = button->GetGameObject()->GetComponentInChildren<Engine::Label>();
    button->OnClick().Subscribe([] {
        if (ModifierView* view = Instance())
            view->Show();
    });
    return button;
}

ModifierView* ModifierView::Create(Engine::Transform* parent) {
    // Checked by name, so creating the panel again does not register the templates twice.
    if (!Engine::Templates::Exists("ModifierHit") ||
        !Engine::Templates::Exists(ModifierDetailItem::TemplatePath))
        RegisterModifierPanelTemplates();
    // Comes before the toggles are made, since they load their sprites through ResManager.
    Engine::RegisterRenderContentLoaders();

    Engine::GameObject* host = Engine::GameObject::CreateUI("ModifierPanel", parent);
    // Stays inactive until the end so that no component starts up half filled:
    // ModifierIcon::Awake, for one, needs ActiveImage and Modifier.
    host->SetActive(false);
    Stretch(host);
    auto* view = host->AddComponent<ModifierView>();
    view->DetailItemTemplate = ModifierDetailItem::TemplatePath;

    Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas", host->GetTransform());
    Stretch(canvas);
    // Not switched on again in this function, so the panel is still hidden when Create returns.
    canvas->SetActive(false);
    view->Canvas = canvas;
    Engine::Transform* root = canvas->GetTransform();

    // Clear but raycastable and the size of the canvas: as the rearmost child it catches clicks
    // that miss the controls, keeping them from what lies behind the panel.
    view->Panel = MakeImage(root, "Panel", nullptr, {0, 0, 0, 0}, true);
    Stretch(view->Panel->GetGameObject());
    view->Ripple = MakeImage(root, "Ripple", Art::Glow(), WhiteClear);
    Place(view->Ripple->GetGameObject(), IconCentre, {1300, 1300});
    view->BanTipContainer = MakeImage(root, "BanTipContainer", Art::BanTip(), WhiteClear);
    Place(view->BanTipContainer->GetGameObject(), {-690, 0}, {1300, 0}, {1, 1}, {0.5f, 1});

    // The circles and their toggles.
    Engine::GameObject* icons = Engine::GameObject::CreateUI("Icons", root);
    Place(icons, IconCentre, {0, 0});
    for (float radius : RingRadius) {
        Engine::Image* guide = MakeImage(icons->GetTransform(), "Circle", Art::Ring(), {1, 1, 1, 0.07f});
        // The line in the ring art lies at 0.9 of the half width, so the image is enlarged to
        // match: for radius 140 it is 280 / 0.9, about 311 wide, and the line falls at 140, where
        // the icons sit.
        Place(guide->GetGameObject(), {0, 0}, {radius * 2 / 0.9f, radius * 2 / 0.9f});
    }
    // One group for each entry of RingRadius; a Ring outside 0 to 2 would index past the end.
    view->IconGroup.resize(3);
    view->SweetDreamIconGroup.resize(1);
    std::map<Modifier, ModifierIcon*> byModifier;
    for (const ModifierIconEntry& entry : ModifierIconLayout()) {
        Engine::GameObject* object =
            Engine::GameObject::CreateUI("Icon_" + std::string(ToString(entry.Mod)), icons->GetTransform());
        Place(object, {0, 0}, {IconSize, IconSize});
        object->AddComponent<Engine::CanvasGroup>();
        auto* hit = object->AddComponent<Engine::Image>();
        hit->SetColor(WhiteClear); // the button's hit area
        // Place leaves the toggle at the centre; its spot on the circle comes from the radius and
        // angle given to this adapter.
        auto* adapter = object->AddComponent<Common::Components::CirclePositionAdapter>();
        adapter->SetRadius(RingRadius[entry.Ring]);
        adapter->SetAngle(entry.Angle);
        view->IconGroup[static_cast<std::size_t>(entry.Ring)].Items.push_back(adapter);
        // The adapter then belongs to two groups, its own circle and the single one for
        // SweetDream, so both move the same toggle.
        if (entry.SweetDreamGroup)
            view->SweetDreamIconGroup[0].Items.push_back(adapter);

        auto* icon = object->AddComponent<ModifierIcon>();
        icon->Modifier = entry.Mod;
        icon->NormalActive = Art::ActivePlate();
        icon->DisableActive = Art::ForbiddenPlate();
        icon->ActiveImage = MakeImage(object->GetTransform(), "Active", Art::ActivePlate(), WhiteClear);
        Place(icon->ActiveImage->GetGameObject(), {0, 0}, {IconSize * 1.45f, IconSize * 1.45f});
        icon->DeactiveImage = MakeImage(object->GetTransform(), "Icon",
                                        Quenta::ResManager::Instance().Load<Engine::Sprite>(
                                            ModifierIconUri(entry.Mod), Quenta::ResUsage::Scene()),
                                        {1, 1, 1, 1});
        Place(icon->DeactiveImage->GetGameObject(), {0, 0}, {IconSize, IconSize});
        // Matches the 0.9 that ModifierIcon uses for a modifier that is off, so the first scaling
        // does not begin with a jump.
        icon->DeactiveImage->GetTransform()->SetLocalScale({0.9f, 0.9f, 1});
        // A bar 12 by 130 turned by 45 degrees, which strikes the icon through; UpdateBanStatus
        // switches it on.
        Engine::Image* ban = MakeImage(object->GetTransform(), "Ban", nullptr, {1, 0.3f, 0.3f, 0.95f});
        Place(ban->GetGameObject(), {0, 0}, {12, IconSize * 1.3f});
        ban->GetTransform()->SetLocalEulerAngles({0, 0, 45});
        icon->BanIcon = ban->GetGameObject();
        icon->BanIcon->SetActive(false);
        std::string key;
        for (const auto& [modifier, k] : ModLangKeyMap())
            if (modifier == entry.Mod)
                key = k;
        Engine::Label* caption = MakeLabel(object->GetTransform(), Translation::Lang::Get(key), 20, Caption,
                                           Engine::TextAnchor::MiddleCenter);
        Place(caption->GetGameObject(), {0, -IconSize * 0.5f - 20}, {190, 30});
        auto* button = object->AddComponent<Engine::Button>();
        // The handler holds a Ref rather than a bare pointer, and a click does nothing once the
        // icon is gone.
        Engine::Ref<ModifierIcon> ref = icon;
        button->OnClick().Subscribe([ref] {
            if (ModifierIcon* live = ref.Get())
                live->Click();
        });
        byModifier[entry.Mod] = icon;
    }
    // A second pass, because a row may name a modifier whose icon comes later, as PerfectionismI
    // does with PerfectionismII. at throws if a conflict has no row of its own.
    for (const ModifierIconEntry& entry : ModifierIconLayout())
        for (Modifier conflict : entry.Conflicts)
            byModifier.at(entry.Mod)->ConflictModifiers.push_back(byModifier.at(conflict));

    // Detail cards, headed by the notice.
    Engine::GameObject* details = Engine::GameObject::CreateUI("Details", root);
    Place(details, {500, -40}, {CardWidth + 40, 920});
    details->AddComponent<Engine::RectMask>()->SetSoftness({0, 24});
    Engine::GameObject* list = Engine::GameObject::CreateUI("ModDetailContainer", details->GetTransform());
    Place(list, {0, -16}, {CardWidth, 0}, {0.5f, 1}, {0.5f, 1});
    auto* layout = list->AddComponent<Engine::VerticalLayoutGroup>();
    // FoldedHeight is -30, so the spacing is 30 and the two cancel out: a folded card takes no
    // room in the list and the next one moves up into its place.
    layout->SetSpacing(-ModifierDetailItem::FoldedHeight);
    // The layout only positions the cards; their sizes are left to the cards, which change their
    // own height as they fold.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    view->ModDetailContainer = list->GetTransform();
    // Made before any card is added, so it is the first child and heads the list.
    view->BanText = MakeLabel(list->GetTransform(), "", 30, WhiteClear, Engine::TextAnchor::MiddleLeft);
    view->BanText->SetFontStyle(Engine::FontStyle::Bold);
    view->BanText->SetWrapping(true);
    Place(view->BanText->GetGameObject(), {0, 0}, {CardWidth, 96}, {0.5f, 1}, {0.5f, 1});
    view->NoModText = MakeLabel(root, Translation::Lang::Get("Modifier.NoMod"), 36, WhiteClear,
                                Engine::TextAnchor::MiddleCenter);
    Place(view->NoModText->GetGameObject(), {500, 0}, {CardWidth, 60});

    // Shadows, titles, back button.
    view->TopShadow = MakeImage(root, "TopShadow", Art::ShadowTop(), WhiteClear);
    // The anchors span the parent's top edge, so the width follows the parent while the height
    // stays at 150; RightShadow does the same along the right edge.
    view->TopShadow->GetRectTransform()->SetAnchorMin({0, 1});
    view->TopShadow->GetRectTransform()->SetAnchorMax({1, 1});
    view->TopShadow->GetRectTransform()->SetPivot({0.5f, 1});
    view->TopShadow->GetRectTransform()->SetSizeDelta({0, 150});
    view->RightShadow = MakeImage(root, "RightShadow", Art::ShadowRight(), WhiteClear);
    view->RightShadow->GetRectTransform()->SetAnchorMin({1, 0});
    view->RightShadow->GetRectTransform()->SetAnchorMax({1, 1});
    view->RightShadow->GetRectTransform()->SetPivot({1, 0.5f});
    view->RightShadow->GetRectTransform()->SetSizeDelta({160, 0});
    view->BackBtn = MakeImage(root, "BackBtn", Art::BackArrow(), WhiteClear, true);
    Place(view->BackBtn->GetGameObject(), {60, -70}, {84, 84}, {0, 1});
    Engine::Ref<ModifierView> viewRef = view;
    view->BackBtn->GetGameObject()->AddComponent<Engine::Button>()->OnClick().Subscribe([viewRef] {
        if (ModifierView* live = viewRef.Get())
            live->Hide();
    });
    view->Title1 = MakeLabel(root, Translation::Lang::Get("Modifier.Title1"), 52, WhiteClear,
                             Engine::TextAnchor::MiddleLeft);
    view->Title1->SetFontStyle(Engine::FontStyle::Bold);
    // The pivot on the left edge keeps the start of the title at x = 120 whatever its size; Title2
    // below lines up with it in the same way.
    Place(view->Title1->GetGameObject(), {120, -58}, {900, 70}, {0, 1}, {0, 0.5f});
    view->Title2 = MakeLabel(root, "", 32, WhiteClear, Engine::TextAnchor::MiddleLeft);
    Place(view->Title2->GetGameObject(), {120, -118}, {900, 46}, {0, 1}, {0, 0.5f});
    view->ModOnBar = MakeImage(root, "ModOnBar", nullptr, {0.45f, 0.86f, 1.0f, 1})->GetGameObject();
    Place(view->ModOnBar, {122, -148}, {140, 5}, {0, 1}, {0, 0.5f});
    view->ModOnBar->SetActive(false);
    Engine::Label* forbidden =
        MakeLabel(root, "⚠", 40, {1, 0.4f, 0.35f, 1}, Engine::TextAnchor::MiddleCenter);
    Place(forbidden->GetGameObject(), {70, -150}, {60, 60}, {0, 1});
    view->ForbiddenIcon = forbidden->GetGameObject();
    view->ForbiddenIcon->SetActive(false);

    // Leaves of the sweet dream, above the toggles.
    Engine::GameObject* leaves = Engine::GameObject::CreateUI("BlowingLeaves", root);
    Stretch(leaves);
    auto* drift = leaves->AddComponent<BlowingLeavesDrift>();
    // The sizes cycle through 34, 44 and 54, so each occurs three times among the nine petals.
    for (int i = 0; i < 9; ++i) {
        Engine::Image* leaf = MakeImage(leaves->GetTransform(), "Leaf", Art::Leaf(), {1, 1, 1, 0.8f});
        Place(leaf->GetGameObject(), {0, 0},
              {34.0f + static_cast<float>(i % 3) * 10, 34.0f + static_cast<float>(i % 3) * 10});
        drift->Leaves.push_back(leaf->GetRectTransform());
    }
    // Left off until ModifierIcon switches it on with SweetDream; each activation resets the
    // drift's clock.
    leaves->SetActive(false);
    view->BlowingLeaves = leaves;

    // Created last so that it covers everything else in the panel. It is clear for now and takes
    // no raycasts, so the controls under it still get their clicks.
    view->BlackPanel = MakeImage(root, "BlackPanel", nullptr, {0, 0, 0, 0});
    Stretch(view->BlackPanel->GetGameObject());

    // Must stay after the last field is set, because the view can start running from here on.
    host->SetActive(true);
    return view;
}

} // namespace Modifiers::Panel
