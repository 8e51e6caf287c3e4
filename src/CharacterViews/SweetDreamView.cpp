/*
 * Draws the mode's state on its own canvas: Build creates the fixed panels and labels once, and
 * Update copies the current fills, colours and visibility into them. The portrait and name are
 * chosen in Build and not revisited, while buff slots are created in Update as the buff manager's
 * list grows and are then reused by index. Pictures go through IconOf, which caches them by
 * resource name, and a letter stands in where there is none. Build stores the widget pointers
 * before it calls Update, which dereferences them.
 */
#include "src/CharacterViews/SweetDreamView.h"

#include "src/CharacterViews/CharacterUnlocks.h"
#include "src/Corvik/Images/Veximg.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Characters/CharacterManager.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/Translation/LanguageManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace CharacterViews {

namespace {

using Characters::SweetDreamMode;

constexpr float kBarWidth = 560, kBarHeight = 26;
// Measured from the canvas centre: the main bar runs from x -560 to 0, and its middle is 70 above
// the bottom edge of a 1080-high canvas.
const Engine::Vector2 kBarAt{-560, -470};

Engine::RectTransform* Place(Engine::Component* c, Engine::Vector2 at, Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    // With both anchors on the parent's centre, the size delta is the real size and the position
    // is the offset of the pivot from that centre.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

Engine::Image* Panel(Engine::Transform* parent, const char* name, Engine::Color color, Engine::Vector2 at,
                     Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    Engine::Image* image = Engine::UIFactory::CreatePanel(parent, color);
    image->GetGameObject()->SetName(name);
    // The panels are display only, so they must not take pointer input from what lies under them.
    image->SetRaycastTarget(false);
    Place(image, at, size, pivot);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 at,
                    Engine::Vector2 box, Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->SetAlignment(anchor);
    Place(label, at, box);
    return label;
}

// A bar anchored at its left end: its width follows the fill.
void SetFill(Engine::Image* bar, float fill, float width) {
    auto* rect = bar->GetGameObject()->GetRectTransform();
    // A fill of 0.4 on a 560-wide bar gives 224, and fills outside 0 to 1 stop at the ends. The
    // height is read back and kept, so one helper serves bars of different heights.
    rect->SetSizeDelta({width * std::clamp(fill, 0.0f, 1.0f), rect->SizeDelta().y});
}

// The name must be in the table with a non-null entry, because the result is dereferenced here and
// used unchecked by Update.
Characters::SceneResource& Res(const char* name) { return *SweetDreamMode::Resources().at(name); }

// The first letter of the character an icon belongs to ("resources:///Character/<id>_<form>_icon").
std::string LetterOf(const std::string& icon) {
    const auto slash = icon.rfind('/');
    const std::string name = slash == std::string::npos ? icon : icon.substr(slash + 1);
    if (name.empty())
        return "?";
    // toupper is undefined for negative values other than EOF, and a plain char can be negative
    // for non-ASCII bytes, hence the unsigned step.
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name.front()))));
}

} // namespace

SweetDreamView* SweetDreamView::Build() {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SweetDreamUI");
    canvas->SetSortingOrder(900);
    auto* view = canvas->GetGameObject()->AddComponent<SweetDreamView>();
    view->canvas_ = canvas;
    Engine::Transform* root = canvas->GetGameObject()->GetTransform();
    view->gardenBg_ = Panel(root, "GardenBg", {0.25f, 0.55f, 0.3f, 0}, {0, 0}, {1920, 1080});
    view->cover_ = Panel(root, "Cover", {0.35f, 0, 0.08f, 0}, {0, 0}, {1920, 1080});
    // The character: portrait square with the name beside it.
    const auto& id = SweetDreamMode::CurrentID;
    Engine::Image* character = Panel(root, "Character", {0.95f, 0.8f, 0.9f, 0.9f}, {kBarAt.x - 60, kBarAt.y + 30}, {96, 96});
    const auto& form = SweetDreamMode::CurrentCharacterForm;
    // Without a form the URI is empty, IconOf answers null and the letter is drawn on the tinted
    // square instead.
    if (const auto& icon = view->IconOf(form ? form->Icon : std::string())) {
        character->SetSprite(icon->ToSprite(true));
        // White leaves the picture's own colours untinted.
        character->SetColor({1, 1, 1, 1});
    } else {
        Text(root, LetterOf(id.first), 60, {kBarAt.x - 60, kBarAt.y + 30}, {96, 96}, Engine::TextAnchor::MiddleCenter)
            ->SetColor({0.3f, 0.15f, 0.35f, 1});
    }
    const Characters::CharacterData* data = Characters::CharacterManager::GetCharacterData(id.first);
    // A character without data shows its raw id. The box is centred at x -280 and is 560 wide, so
    // its left edge meets the bar's at -560.
    view->name_ = Text(root, data ? Translation::Lang::Get(data->NameKey) : id.first, 30, {kBarAt.x + 280, kBarAt.y + 52},
                       {kBarWidth, 40});
    view->name_->GetGameObject()->SetName("CharacterName");
    // The HP bars, left-anchored at the bar's start.
    const Engine::Vector2 start{kBarAt.x, kBarAt.y};
    Panel(root, "HPBack", {0, 0, 0, 0.55f}, start, {kBarWidth, kBarHeight}, {0, 0.5f});
    view->smooth_ = Panel(root, "ProgressiveBar", {1, 1, 1, 0.45f}, start, {kBarWidth, kBarHeight}, {0, 0.5f});
    // Half the height of the smoothed bar, which leaves that one visible above and below it.
    view->true_ = Panel(root, "ProgressBar", {1, 1, 1, 1}, start, {kBarWidth, kBarHeight * 0.5f}, {0, 0.5f});
    view->overflow_ = Panel(root, "HonokaHP", {1, 0.45f, 0.7f, 1}, {start.x, start.y + 20}, {kBarWidth, 8}, {0, 0.5f});
    // The pivot is on the right edge, so this bar grows leftwards from x 0, the end of the main
    // bar, while the others grow rightwards from -560.
    view->lostMax_ = Panel(root, "SolaraDropHP", {1, 0.55f, 0.1f, 0.8f}, {start.x + kBarWidth, start.y},
                           {kBarWidth, kBarHeight}, {1, 0.5f});
    view->sunny_ = Panel(root, "SolaraSunny", {1, 0.85f, 0.3f, 1}, {start.x, start.y - 22}, {kBarWidth, 6}, {0, 0.5f});
    view->heatBack_ = Panel(root, "PerfectHeatBase", {0, 0, 0, 0.5f}, {start.x, start.y - 24}, {kBarWidth, 10}, {0, 0.5f});
    view->heatFill_ = Panel(root, "PerfectHeatFill", {1, 1, 1, 1}, {start.x, start.y - 24}, {kBarWidth, 10}, {0, 0.5f});
    view->boostMark_ = Panel(root, "DropletBoostIcon", {0.4f, 0.8f, 1, 1}, {start.x + kBarWidth + 110, start.y}, {22, 22});
    view->number_ = Text(root, "100", 40, {start.x + kBarWidth + 50, start.y}, {90, 50}, Engine::TextAnchor::MiddleCenter);
    view->number_->GetGameObject()->SetName("ProgressText");
    view->column_ = Engine::GameObject::CreateUI("BuffColumn", root)->GetTransform();
    // Runs last since it uses the pointers stored above; it applies the current state without
    // waiting for the next frame.
    view->Update();
    return view;
}

// A null result is stored as well, so a missing picture is tried once and not again on later
// calls. The returned reference survives later insertions because map nodes do not move.
const std::shared_ptr<Corvik::Images::Veximg>& SweetDreamView::IconOf(const std::string& uri) {
    auto it = icons_.find(uri);
    if (it == icons_.end())
        it = icons_.emplace(uri, uri.empty() ? nullptr : LoadCharacterPicture(uri)).first;
    return it->second;
}

void SweetDreamView::Update() {
    // While the mode is off the widgets keep their last look.
    if (!SweetDreamMode::Enabled)
        return;
    const auto& display = SweetDreamMode::Display();
    SetFill(true_, display.TrueFill, kBarWidth);
    SetFill(smooth_, display.SmoothFill, kBarWidth);
    const Engine::Color trueColor = display.TrueRed ? Engine::Color{1, 0, 0, 1} : Engine::Color{1, 1, 1, 1};
    true_->SetColor(trueColor);
    // The smoothed bar takes the true bar's tint, so both turn red together, but it stays
    // translucent.
    smooth_->SetColor({trueColor.r, trueColor.g, trueColor.b, 0.45f});
    number_->SetText(fmt::format("{}", display.Number));
    const auto& hpText = Res(Characters::CharaResID::HPText);
    if (hpText.Shown || hpText.R != 1 || hpText.G != 1)
        number_->SetColor({hpText.R, hpText.G, hpText.B, hpText.A});
    // A cover value of 1 gives an alpha of 0.35, so the scene stays visible beneath; 0.5 gives
    // 0.175.
    cover_->SetColor({0.35f, 0, 0.08f, 0.35f * display.CoverAlpha});
    // The characters' own bars.
    const auto bar = [](Engine::Image* image, const Characters::SceneResource& res, float width) {
        // A hidden bar is not resized; its width is set again in the same call that shows it.
        image->GetGameObject()->SetActive(res.Shown);
        if (res.Shown)
            SetFill(image, res.Fill, width);
    };
    bar(overflow_, Res(Characters::CharaResID::HonokaHP), kBarWidth);
    bar(lostMax_, Res(Characters::CharaResID::SolaraDropHP), kBarWidth);
    const auto& sunny = Res(Characters::CharaResID::SolaraSunny);
    bar(sunny_, sunny, kBarWidth);
    sunny_->SetColor({1, 0.85f, 0.3f, sunny.A});
    // The base follows its own shown flag, separate from that of the fill.
    heatBack_->GetGameObject()->SetActive(Res(Characters::CharaResID::PerfectHeatBase).Shown);
    const auto& heat = Res(Characters::CharaResID::PerfectHeatFill);
    bar(heatFill_, heat, kBarWidth);
    heatFill_->SetColor({heat.R, heat.G, heat.B, heat.A});
    boostMark_->GetGameObject()->SetActive(Res(Characters::CharaResID::DropletBoostIcon).Shown);
    const auto& garden = Res(Characters::CharaResID::GardenBg);
    gardenBg_->GetGameObject()->SetActive(garden.Shown);
    // The buff column: one slot per shown view, placed from the world position.
    const auto* manager = SweetDreamMode::_buffManager.get();
    // No manager counts as no views, so the second loop hides the slots and leaves before it would
    // dereference the manager.
    const std::size_t count = manager ? manager->Views().size() : 0;
    // Slots are only added here: a peak of five views leaves five slots, and the spare ones are
    // hidden until needed.
    while (slots_.size() < count) {
        BuffSlot slot;
        slot.Back = Panel(column_, "BuffView", {0.3f, 0.5f, 0.9f, 1}, {0, 0}, {84, 84});
        slot.Letter = Text(slot.Back->GetTransform(), "", 44, {0, 0}, {84, 84}, Engine::TextAnchor::MiddleCenter);
        slot.Avatar = Panel(slot.Back->GetTransform(), "Avatar", {1, 1, 1, 1}, {0, 0}, {72, 72});
        // The other pieces are children of Back, so they move and hide with it. The bar starts at
        // -42, the left edge of the 84-wide square, and its middle is 10 below the square's bottom
        // edge.
        slot.BarBack = Panel(slot.Back->GetTransform(), "BarBack", {0, 0, 0, 0.6f}, {-42, -52}, {84, 10}, {0, 0.5f});
        slot.BarFill = Panel(slot.Back->GetTransform(), "BarFill", {1, 1, 1, 1}, {-42, -52}, {84, 10}, {0, 0.5f});
        slot.Stack = Text(slot.Back->GetTransform(), "", 28, {30, 30}, {48, 36}, Engine::TextAnchor::MiddleCenter);
        slots_.push_back(slot);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        BuffSlot& slot = slots_[i];
        const bool shown = i < count;
        slot.Back->GetGameObject()->SetActive(shown);
        if (!shown)
            continue;
        const auto& view = *manager->Views()[i].View;
        // World units become design pixels: X 7.6 gives 820.8 and Y 3.2 gives 345.6. This is
        // repeated on each update because the manager moves views up as earlier ones leave.
        Place(slot.Back, {view.X * PixelsPerWorldUnit, view.Y * PixelsPerWorldUnit}, {84, 84});
        // Fades in over a quarter of a second: 0.1 s after the hand-out this is 0.4.
        const float appear = std::clamp(view.ShownFor / 0.25f, 0.0f, 1.0f);
        // The fade-out also takes 0.25 s, which is shorter than the manager's REMOVAL_ANI_DURATION
        // of 0.3 s, so the square is transparent before its entry is erased.
        const float fade = view.Hiding ? std::clamp(1.0f - view.HiddenFor / 0.25f, 0.0f, 1.0f) : 1.0f;
        // Multiplying the two lets a view that starts to hide while still appearing fade from its
        // present alpha without a jump.
        const float alpha = appear * fade;
        slot.Back->SetColor(view.IsDeBuff ? Engine::Color{0.85f, 0.25f, 0.3f, alpha} : Engine::Color{0.3f, 0.5f, 0.9f, alpha});
        // Slots follow list positions, so when an earlier view leaves, a slot takes over another
        // buff. Comparing names catches that and makes the sprite only on a change.
        if (slot.ShownIcon != view.Icon) {
            slot.ShownIcon = view.Icon;
            const auto& icon = IconOf(view.Icon);
            slot.Avatar->SetSprite(icon ? icon->ToSprite(true) : nullptr);
            // Picture and letter exclude each other: one is switched off or emptied when the other
            // is set.
            slot.Avatar->GetGameObject()->SetActive(icon != nullptr);
            slot.Letter->SetText(icon ? std::string() : LetterOf(view.Icon));
        }
        slot.Avatar->SetColor({1, 1, 1, alpha});
        slot.Letter->SetColor({1, 1, 1, alpha});
        slot.BarBack->GetGameObject()->SetActive(view.BarShown);
        slot.BarFill->GetGameObject()->SetActive(view.BarShown);
        // The bar is scaled by its share of the full width, so 0.5 of 1.0 gives 42 of 84 pixels; a
        // full width of zero gives an empty bar and avoids the division.
        if (view.BarShown)
            SetFill(slot.BarFill, view.FillWidth > 0 ? view.BarWidth / view.FillWidth : 0, 84);
        slot.Stack->GetGameObject()->SetActive(view.StackShown);
        if (view.StackShown)
            slot.Stack->SetText(fmt::format("{}", view.Stack));
    }
}

// The slots hold plain pointers, so this forgets the widgets without destroying them.
void SweetDreamView::OnDestroy() { slots_.clear(); }

} // namespace CharacterViews
