// The song rows and difficulty tabs of the song-selection screen.
#include "src/SongList/SongListItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/SongList/SongDifficultyUtil.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListSelection.h"
#include "src/SongList/SongListView.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Util/GameRules/GradeIconUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SongList {

using General::Catalogue::BeatmapObject;
using Tweska::Core::EaseFunction;
using Tweska::Core::EaseType;
using Tweska::Core::VexState;

namespace {

// Draws the song rows and difficulty tabs and turns taps on them into selections. Each class
// registers a template that builds its widgets, and its two state configs animate the plate
// between default and selected. UpdateAppearance fills the widgets from the bound data and the
// SongListManager, while OnSelect hands a row and a chart to the manager's UpdateSelection. A
// normal tab keeps the song and changes the chart; the jump tab may move to another song, and if
// there is none it leaves a request in revertTo_ that Update carries out later. A missing unlock
// group counts as met.
bool Met(const std::shared_ptr<GameLock::GameLockConfigGroup>& group) {
    return !group || group->IsMeetRequirement(false);
}

// min and max are fractions of the parent. With a zero size delta the label fills exactly that
// rectangle: the level label of a row, from 0.72 to 0.84, takes 12% of the row's width.
Engine::Label* AddLabel(Engine::Transform* parent, const char* name, float size, Engine::Vector2 min,
                        Engine::Vector2 max, Engine::TextAnchor anchor) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, "", size);
    label->GetGameObject()->SetName(name);
    auto* rect = label->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    label->SetAlignment(anchor);
    // The level text can contain a "<sup>" tag, which needs rich text to be rendered as markup.
    label->SetRichText(true);
    return label;
}

// A failed load is logged and returned as nullptr, so one absent picture doesn't stop the row or
// tab from being drawn. Callers must handle the null.
std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& uri) {
    try {
        return General::ResUtils::LoadRes<Engine::Sprite>(uri, Quenta::ResUsage::Scene());
    } catch (const std::exception& e) {
        Engine::Log::Warning("Sprite {} not loaded: {}", uri, e.what());
        return nullptr;
    }
}

// The cast to unsigned char matters because tolower is undefined for negative char values. The
// result is used in translation keys and resource paths.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns the first chart of that difficulty, or nullptr. The pointer leads into row.Levels, so it
// holds only while that row lives and its list is unchanged.
const BeatmapObject::DifficultyObject* ChartOf(const SongListData& row, const std::string& difficulty) {
    for (const auto& chart : row.Levels)
        if (chart.Difficulty == difficulty)
            return &chart;
    return nullptr;
}

} // namespace

// ---- song rows ----

// A song row's plate: dark under white text over any illustration; the selected row's in the
// accent blue, so that it stands out from its neighbours rather than being a lighter grey.
constexpr Engine::Color RowPlate{0.05f, 0.07f, 0.12f, 0.55f};
constexpr Engine::Color SelectedRowPlate{0.24f, 0.45f, 0.86f, 0.85f};

void SongListItem::RegisterTemplate() {
    // Makes repeated calls harmless: the template is registered once.
    if (Engine::Templates::Exists(Template))
        return;
    Engine::Templates::Register(
        Template,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            // Anchored along the parent's top edge with the pivot on top: the width follows the
            // parent and the height is fixed.
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({0, Height});
            auto* background = root.AddComponent<Engine::Image>();
            background->SetColor(RowPlate);
            auto* item = root.AddComponent<SongListItem>();
            item->Background = background;
            item->Title = AddLabel(root.GetTransform(), "Title", 36, {0.04f, 0.45f}, {0.72f, 1},
                                   Engine::TextAnchor::MiddleLeft);
            item->Composer = AddLabel(root.GetTransform(), "Composer", 24, {0.04f, 0}, {0.72f, 0.45f},
                                      Engine::TextAnchor::MiddleLeft);
            item->Difficulty = AddLabel(root.GetTransform(), "Difficulty", 44, {0.72f, 0}, {0.84f, 1},
                                        Engine::TextAnchor::MiddleCenter);
            auto* grade = Engine::GameObject::CreateUI("Grade", root.GetTransform());
            auto* gradeRect = grade->GetRectTransform();
            // Both anchors are the same point, so the 80 by 80 size is absolute and doesn't
            // stretch with the row.
            gradeRect->SetAnchorMin({0.92f, 0.5f});
            gradeRect->SetAnchorMax({0.92f, 0.5f});
            gradeRect->SetPivot({0.5f, 0.5f});
            gradeRect->SetSizeDelta({80, 80});
            item->Grade = grade->AddComponent<Engine::Image>();
        },
        true);
}

// Both states drive the same property, so entering one undoes the other. The colour here equals
// the template's starting colour, so a new row begins in its default look.
Tweska::Core::VexStateParameters SongListItem::ConfigDefaultState() {
    using Tweska::Members::Image;
    return {VexState(Background, Image::Color, RowPlate, EaseFunction::Quad, EaseType::Out)};
}

Tweska::Core::VexStateParameters SongListItem::ConfigSelectedState() {
    using Tweska::Members::Image;
    return {VexState(Background, Image::Color, SelectedRowPlate, EaseFunction::Quad, EaseType::Out)};
}

float SongListItem::OpacityAt(float pos) {
    const float p = 1 - 2 * std::abs(pos - 0.45f);
    return p < 0 ? 0.2f : std::min(p, 1.0f) * 0.8f + 0.2f;
}

void SongListItem::AdjustAppearance(float pos) {
    // The selected row keeps its full colour; the others fade away from the focus.
    const bool selected = Animator().CurrentState() == static_cast<std::int32_t>(UIState::Selected);
    const float alpha = selected ? 1.0f : OpacityAt(pos);
    for (Engine::Graphic* g : {static_cast<Engine::Graphic*>(Title), static_cast<Engine::Graphic*>(Difficulty),
                               static_cast<Engine::Graphic*>(Grade)})
        if (g)
            g->SetColor({1, 1, 1, alpha});
    // The composer is scaled by a further factor, so it keeps its ratio to the title while the row
    // fades.
    if (Composer)
        Composer->SetColor({1, 1, 1, alpha * ComposerAlpha});
}

// Works through the cases in order: veiled song, no usable chart, open chart, locked chart. Each
// case sets all three texts and the grade, so nothing from a previously bound song remains
// visible.
void SongListItem::UpdateAppearance() {
    const auto* row = Binding().Get<SongListData>();
    auto* manager = SongListManager::Instance;
    // The template creates all labels together, so the check on Title stands for the others too.
    if (!row || !row->Info || !Title)
        return;
    const BeatmapObject& song = *row->Info;
    const std::string difficulty = manager ? manager->CurrentDifficulty : "Drizzle";
    const auto* chart = ChartOf(*row, difficulty);
    // A chart that is hidden while locked is treated as absent, so the row shows "/" and doesn't
    // reveal its level.
    if (chart && !Met(chart->UnlockConfig) && chart->HideBeforeUnlock)
        chart = nullptr;
    // Two separate reasons veil a song: its own unmet lock, or a reveal that the player file has
    // not yet marked. Meeting the lock alone therefore doesn't lift the second one.
    const bool veiled = (song.HideInfoBeforeUnlock && !Met(song.UnlockConfig)) ||
                        (song.HideBeforeReveal && !PlayerFile::PlayerFile::HasMark(song.SongID + "-Reveal"));
    // A null sprite hides the grade object, so a reused row doesn't keep an old icon.
    auto showGrade = [this](std::shared_ptr<Engine::Sprite> sprite) {
        if (Grade) {
            Grade->GetGameObject()->SetActive(sprite != nullptr);
            if (sprite)
                Grade->SetSprite(std::move(sprite));
        }
    };
    if (veiled) {
        Title->SetText("?????????????");
        Composer->SetText("?????????????");
        Difficulty->SetText("?");
        showGrade(nullptr);
        return;
    }
    // With no chart to read from, title and composer come from the song itself.
    if (!chart) {
        Difficulty->SetText("/");
        Title->SetText(SongTitleUtil::GetSongTitle(song.SharingMetaData));
        Composer->SetText(General::Catalogue::BeatmapUtils::GetComposer(song));
        showGrade(nullptr);
        return;
    }
    Title->SetText(SongTitleUtil::GetSongTitle(chart->MetaData));
    Composer->SetText(General::Catalogue::BeatmapUtils::GetComposer(*chart));
    Difficulty->SetText(SongDifficultyUtil::GetSongDifficultyText(song, *chart, true));
    // Only a song and chart that are both open show a grade. Without a record, or when the icon
    // fails to load, the grade is hidden.
    if (Met(song.UnlockConfig) && Met(chart->UnlockConfig)) {
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        const auto record = scores ? scores->GetRecord(chart->BeatmapID) : nullptr;
        std::shared_ptr<Engine::Sprite> icon;
        if (record) {
            try {
                icon = Util::GameRules::GradeIconUtils::GetLevelIcon(record->BestLevel, record->AchievedStatus);
            } catch (const std::exception& e) {
                Engine::Log::Warning("Grade icon not loaded: {}", e.what());
            }
        }
        showGrade(std::move(icon));
        return;
    }
    const GameLock::GameLockConfig::UnlockCondition* unmet = nullptr;
    // The song's lock goes before the chart's. At least one is unmet here, and a null group counts
    // as met, so the chosen group is not null.
    const auto& group = Met(song.UnlockConfig) ? chart->UnlockConfig : song.UnlockConfig;
    // The call reports the failing condition through unmet. If it leaves the pointer null, the
    // plain lock icon is used.
    group->IsMeetRequirement(false, &unmet);
    const bool redeem = unmet && unmet->ConditionType == GameLock::UnlockConditionType::Redeem;
    showGrade(LoadSprite(redeem ? "resources:///Grade/garden" : "resources:///Grade/lock"));
}

void SongListItem::OnSelect(Engine::PointerEventData*) {
    const auto* bound = Binding().Get<SongListData>();
    auto* manager = SongListManager::Instance;
    if (!bound || !manager)
        return;
    // A copy, so the steps below don't depend on the binding staying unchanged while the manager
    // updates the lists.
    const SongListData row = *bound;
    if (auto* view = SongListView::Instance) {
        // This one song replaces the difficulty area with the NoneDifficulty object; any other
        // song switches it back. SongDifficultyUtil labels the same id "Unknown".
        const bool none = row.Info && row.Info->SongID == "3d466b94-8503-4b93-b39c-cd149c4fb760";
        if (view->NoneDifficulty)
            view->NoneDifficulty->SetActive(none);
        if (view->DifficultyBody)
            view->DifficultyBody->SetActive(!none);
    }
    // The chart is chosen before the tabs are touched. If the row lacks the current difficulty,
    // the tab list is updated for this row before the selection is applied.
    const auto* chart = SongListSelection::RowChart(row, manager->CurrentDifficulty);
    if (!ChartOf(row, manager->CurrentDifficulty))
        manager->UpdateDifficultyList(row);
    if (!chart)
        return; // a row without a chart of a general difficulty selects nothing
    // Copied for the same reason as the row: UpdateSelection may change what the pointer refers
    // to.
    const BeatmapObject::DifficultyObject level = *chart;
    manager->UpdateSelection(row, level);
    // Must follow UpdateSelection, since it slides to whatever song is current by then.
    manager->SlideToCurrentSong(false);
}

// ---- difficulty tabs ----

void DifficultyListItem::RegisterTemplate() {
    if (Engine::Templates::Exists(Template))
        return;
    Engine::Templates::Register(
        Template,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            // Anchored along the parent's left edge: the height follows the parent and the width
            // is fixed.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({Width, 0});
            auto* background = root.AddComponent<Engine::Image>();
            background->SetColor({1, 1, 1, 0.15f});
            auto* item = root.AddComponent<DifficultyListItem>();
            item->Background = background;
            auto* lit = Engine::GameObject::CreateUI("Lit", root.GetTransform());
            lit->GetRectTransform()->SetAnchorMin({0, 0});
            lit->GetRectTransform()->SetAnchorMax({1, 1});
            lit->GetRectTransform()->SetSizeDelta({0, 0});
            item->Lit = lit->AddComponent<Engine::Image>();
            // Starts transparent, matching the default state, so a new tab shows only its plate.
            item->Lit->SetColor({0, 0, 0, 0});
            item->Name = AddLabel(root.GetTransform(), "Name", 26, {0, 0}, {1, 1}, Engine::TextAnchor::MiddleCenter);
        },
        true);
}

// Both states list both images, which makes the change a crossfade: the plate fades out as Lit
// fades in, and back again. Leaving one out of a state would keep it at its previous colour.
Tweska::Core::VexStateParameters DifficultyListItem::ConfigDefaultState() {
    using Tweska::Members::Image;
    return {VexState(Background, Image::Color, Engine::Color{1, 1, 1, 0.15f}, EaseFunction::Sine, EaseType::Out),
            VexState(Lit, Image::Color, Engine::Color{0, 0, 0, 0}, EaseFunction::Sine, EaseType::Out)};
}

Tweska::Core::VexStateParameters DifficultyListItem::ConfigSelectedState() {
    using Tweska::Members::Image;
    return {VexState(Background, Image::Color, Engine::Color{0, 0, 0, 0}, EaseFunction::Sine, EaseType::Out),
            VexState(Lit, Image::Color, Engine::Color{1, 1, 1, 1}, EaseFunction::Sine, EaseType::Out)};
}

// Any name outside the four tested, "Special" included, gets the last key.
const char* DifficultyListItem::DescriptionKey(const std::string& difficulty) {
    if (difficulty == "Drizzle")
        return "DZ.Description";
    if (difficulty == "Sprinkle")
        return "SK.Description";
    if (difficulty == "Cloudburst")
        return "CB.Description";
    if (difficulty == "Clear")
        return "CL.Description";
    return "SP.Description";
}

void DifficultyListItem::UpdateAppearance() {
    const auto* tab = Binding().Get<DifficultyTabData>();
    if (!tab)
        throw std::runtime_error("binding invalid");
    // A tab without a difficulty is treated as a jump button, here and in OnSelect.
    if (tab->IsJumpButton || !tab->Difficulty) {
        Lit->GetGameObject()->SetActive(false);
        // The jump button names the difficulty it leads to, so that it does not read as a play
        // button: "→ Clear".
        std::string label = "\xE2\x86\x92"; // the arrow alone while no song is current
        auto* manager = SongListManager::Instance;
        // For a song whose highest chart is Sprinkle, the key becomes
        // "noun.difficulties.cloudburst".
        if (manager && manager->CurrentSong && manager->CurrentSong->Info)
            label += " " + Translation::Lang::Get(
                               "noun.difficulties." +
                               Lower(SongDifficultyUtil::JumpDifficulty(manager->CurrentSong->Info->Levels)));
        Name->SetText(label);
        return;
    }
    const std::string name = Lower(*tab->Difficulty);
    // When the sprite can't be loaded, the image keeps the one it had.
    if (auto lit = LoadSprite("resources:///Difficulty/" + name + "_back"))
        Lit->SetSprite(std::move(lit));
    // Needed when an item that served as the jump button, with Lit switched off, is bound to a
    // normal tab.
    Lit->GetGameObject()->SetActive(true);
    Name->SetText(Translation::Lang::Get("noun.difficulties." + name));
}

void DifficultyListItem::OnSelect(Engine::PointerEventData*) {
    const auto* tab = Binding().Get<DifficultyTabData>();
    if (!tab)
        throw std::runtime_error("binding invalid");
    auto* manager = SongListManager::Instance;
    if (!manager || !manager->CurrentSong)
        return;
    // Copied because UpdateSelection may replace the manager's current song while the row is still
    // in use.
    const SongListData row = *manager->CurrentSong;
    if (!tab->IsJumpButton && tab->Difficulty) {
        const auto* chart = ChartOf(row, *tab->Difficulty);
        // The current song has no chart of this difficulty, so the selection stays as it is and no
        // tip appears.
        if (!chart)
            return;
        const BeatmapObject::DifficultyObject level = *chart;
        manager->UpdateSelection(row, level);
        if (auto* view = SongListView::Instance)
            view->ShowTip(Translation::Lang::Get(DescriptionKey(*tab->Difficulty)));
        return;
    }
    const std::string jump = SongDifficultyUtil::JumpDifficulty(row.Info->Levels);
    // Without a current chapter there is nowhere to look, which is handled like a search that
    // found no song.
    auto target = manager->CurrentChapter ? SongDifficultyUtil::JumpTarget(manager->CurrentChapter->Songs, jump)
                                          : nullptr;
    if (!target) {
        // Back to the current difficulty's tab next frame (after this selection has been stored).
        revertTo_ = manager->CurrentDifficulty;
        return;
    }
    // The result is used without an end check because JumpTarget returns only songs that have a
    // chart of this difficulty. Both take the first such chart, so this is the one whose lock was
    // examined. Keep the two in step.
    const auto level = *std::find_if(target->Levels.begin(), target->Levels.end(),
                                     [&](const auto& c) { return c.Difficulty == jump; });
    manager->UpdateSelection(SongListData::FromBeatmapObjectAllLevels(target), level);
}

void DifficultyListItem::Update() {
    if (!revertTo_)
        return;
    // Clears the request before acting on it, so the tab is reselected once and not on every
    // frame.
    const std::string current = *std::exchange(revertTo_, std::nullopt);
    // The final true skips the selection callback: this only moves the highlight back, and the
    // stored selection is already right. The jump button has no difficulty to compare and is
    // passed over by the predicate.
    if (auto* list = ParentListView())
        list->Select(list->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            const auto* t = item.Get<DifficultyTabData>();
            return t && t->Difficulty && *t->Difficulty == current;
        }),
                     true);
}

} // namespace SongList
