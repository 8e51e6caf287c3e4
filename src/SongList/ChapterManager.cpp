// The chapter carousel.
#include "src/SongList/ChapterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/input/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Format/I18nUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/GameLock/Texts/GameLockTexts.h"
#include "src/SongList/SongListHooks.h"
#include "src/SongList/SongListManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/SongList/SongListView.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Util/EaseUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace SongList {

using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;

bool ChapterItemData::IsListed() const {
    // A card without a LockConfig counts as met. ReverseLockResult flips the outcome: with it set,
    // a card is listed while its requirement is unmet and disappears once it is met, and a card
    // with no LockConfig is not listed at all.
    const bool met = !LockConfig || LockConfig->IsMeetRequirement(false);
    return met != ReverseLockResult;
}

bool ChapterItemData::CanEnter() const {
    // Independent of IsListed: a card can be in the carousel and still be shut. Such a card shows
    // its lock mark, and pressing it explains the requirement instead of opening the chapter.
    return !EnterConfig || EnterConfig->IsMeetRequirement(false);
}

namespace {

std::shared_ptr<Engine::Sprite> CardPicture(const std::string& chapterId, const char* kind) {
    // The chapter's own picture comes first, then the one of "All". A throwing load and a null
    // result both just move on to the next candidate, so one missing picture doesn't stop the
    // catalogue from being built.
    for (const std::string& id : {chapterId, std::string("All")}) {
        try {
            if (auto sprite = General::ResUtils::LoadRes<Engine::Sprite>("resources:///Chapters/" + id + "/" + kind,
                                                                         Quenta::ResUsage::Scene()))
                return sprite;
        } catch (const std::exception&) {
            // the next candidate
        }
    }
    Engine::Log::Warning("No chapter card picture {} for {}", kind, chapterId);
    return nullptr;
}

} // namespace

std::vector<ChapterItemData> ChapterManager::CatalogueCards() {
    std::vector<ChapterItemData> cards;
    for (const auto& chapter : BeatmapUtils::Chapters()) {
        ChapterItemData card;
        card.Data = chapter;
        card.Title = chapter->Title;
        card.SubTitle = chapter->SubTitle;
        // A plain numeric cast, so the numbers stored in CardAction have to match the values of
        // SpecialAction.
        card.Action = static_cast<ChapterItemData::SpecialAction>(chapter->CardAction);
        card.Shadow = CardPicture(chapter->ChapterID, "Shadow");
        card.Light = CardPicture(chapter->ChapterID, "Light");
        cards.push_back(std::move(card));
    }
    return cards;
}

void ChapterManager::Awake() {
    Instance = this;
}

void ChapterManager::OnDestroy() {
    // Another manager may have registered itself before this one is destroyed, and its
    // registration must survive.
    if (Instance == this)
        Instance = nullptr;
}

void ChapterManager::FillList() {
    if (!ListView)
        return;
    ListView->Clear();
    // The filter is applied when the list is filled, so a requirement met later shows up at the
    // next fill. Because cards are skipped, an index in ListView is not an index in Data; look
    // cards up in the list itself, as ChapterView::Show does.
    for (const auto& card : Data)
        if (card.IsListed())
            ListView->Add(card);
}

std::shared_ptr<ChapterData> ChapterManager::GetCurrentSelectChapterData() const {
    const auto save = PlayerFile::PlayerFile::Instance();
    // A missing save and a save without a recorded chapter both become an empty id. Those cases,
    // and an id that no card carries, fall back to AllSongs. The search runs over Data, so a
    // chapter that is not listed at present can still be found.
    const std::string id = save ? save->LastSelectChapterID.value_or("") : "";
    if (!id.empty())
        for (const auto& card : Data)
            if (card.Data && card.Data->ChapterID == id)
                return card.Data;
    return AllSongs;
}

void ChapterManager::LoadChapter(std::shared_ptr<ChapterData> data) {
    // Stored before the switch starts, because FinishSongListSwitch reads it from here. Without a
    // black panel that happens inside the call below; with one, it happens when the fade ends.
    WillLoadChapterData = std::move(data);
    if (ChapterView::Instance)
        ChapterView::Instance->BeginSongListView();
}

void ChapterManager::LoadAllSongs() {
    // The choice is written to the save before loading, so GetCurrentSelectChapterData will find
    // it. Without a save the songs are still loaded, just not remembered.
    if (auto save = PlayerFile::PlayerFile::Instance(); save && AllSongs) {
        save->LastSelectChapterID = AllSongs->ChapterID;
        PlayerFile::PlayerFile::Save();
    }
    LoadChapter(AllSongs);
}

void ChapterManager::RecordSelection(const ChapterItemData& data) {
    // A card without chapter data has no id to remember and leaves the save untouched.
    if (auto save = PlayerFile::PlayerFile::Instance(); save && data.Data) {
        save->LastSelectChapterID = data.Data->ChapterID;
        PlayerFile::PlayerFile::Save();
    }
}

// ---- the carousel's screen ----

void ChapterView::Awake() {
    Instance = this;
    // LockIndex is static and outlives the view. A value left by an earlier carousel would keep
    // every other card from taking the selection.
    ChapterListItem::LockIndex = -1;
}

int ChapterView::WheelTarget(int selected, int count, float x) {
    if (count <= 0)
        return -1;
    const int target = x > 0 ? selected - 1 : selected + 1;
    // The extra + count is needed because % keeps the sign in C++. With 5 cards, going back from 0
    // gives -1, then -1 + 5 = 4, the last card; going forward from 4 gives 5 and wraps to 0.
    return ((target % count) + count) % count;
}

void ChapterView::Update() {
    using Util::EaseUtils;
    if (fade_ != Fade::None) {
        // Capped at FadeSeconds, so a long frame can't push the progress beyond 1 and the last
        // step lands on the final opacity. Enter runs from black to clear, Exit from clear to
        // black.
        fadeElapsed_ = std::min(FadeSeconds, fadeElapsed_ + Engine::Time::DeltaTime());
        const float p = EaseUtils::GetEasedProgress(fadeElapsed_ / FadeSeconds, EaseUtils::EaseType::In,
                                                    EaseUtils::EasePress::Quad);
        if (BlackPanel)
            BlackPanel->SetColor({0, 0, 0, fade_ == Fade::Enter ? 1 - p : p});
        if (fadeElapsed_ >= FadeSeconds) {
            // The fade is cleared before the switch is finished, so the switch runs once and a
            // fade begun from inside it would not be wiped out afterwards.
            const Fade done = std::exchange(fade_, Fade::None);
            if (done == Fade::Exit)
                FinishSongListSwitch();
        }
    }
    // The wheel counts only while the first canvas is on screen and no chapter is being opened.
    // The fade above is handled first because it must go on while loading_ is set: its end is what
    // clears that flag.
    if (Canvases.empty() || !Canvases[0] || !Canvases[0]->ActiveInHierarchy() || loading_)
        return;
    // Only the horizontal scroll component moves the carousel.
    const float x = Engine::Input::MouseScrollDelta().x;
    auto* manager = ChapterManager::Instance;
    if (x == 0 || !manager || !manager->ListView)
        return;
    auto* list = manager->ListView;
    const int target = WheelTarget(list->SelectedIndex(), static_cast<int>(list->Items().size()), x);
    if (target < 0)
        return;
    // Must be set before the slide. Each card that passes the centre would otherwise select itself
    // in AdjustAppearance, and a wrap from the last card to the first travels past all of them.
    ChapterListItem::LockIndex = target;
    list->Select(target, false);
    SlideToCenter(true);
}

void ChapterView::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void ChapterView::Show() {
    if (auto* view = SongListView::Instance) {
        view->FadeInLowpass();
        view->IsInSongList = false;
    }
    for (auto* go : Canvases)
        if (go)
            go->SetActive(true);
    // Starts fully black, and Update then clears it frame by frame.
    if (BlackPanel) {
        BlackPanel->GetGameObject()->SetActive(true);
        BlackPanel->SetColor({0, 0, 0, 1});
        fade_ = Fade::Enter;
        fadeElapsed_ = 0;
    }
    auto* manager = ChapterManager::Instance;
    if (!manager || !manager->ListView)
        return;
    auto* list = manager->ListView;
    if (firstOpen_)
        manager->FillList(); // the carousel measures itself on first use: once it is on screen
    // Later openings keep the selection the list already has; the saved chapter is consulted only
    // the first time or when nothing is selected.
    if (firstOpen_ || list->SelectedIndex() < 0) {
        const auto save = PlayerFile::PlayerFile::Instance();
        const std::string id = save ? save->LastSelectChapterID.value_or("") : "";
        int index = list->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            const auto* card = item.Get<ChapterItemData>();
            return card && card->Data && card->Data->ChapterID == id;
        });
        // A negative index means the saved chapter is not among the listed cards, and the first
        // card is taken instead. An empty list gets no selection.
        if (!list->Items().empty())
            list->Select(std::max(index, 0), false);
        SlideToCenter(false);
        // Cleared only after the list has been filled and positioned. The early return for a
        // missing manager or list leaves it set, so the next Show tries again.
        firstOpen_ = false;
        PlatformControl::WindowTitleManager::Instance().SetTitleState(
            PlatformControl::WindowTitleState::ChapterListLoading);
    }
}

void ChapterView::BeginSongListView() {
    // A second press during the fade is dropped. The flag stays set until FinishSongListSwitch,
    // and Update ignores the wheel for that time too.
    if (loading_)
        return;
    loading_ = true;
    if (auto* view = SongListView::Instance)
        view->FadeOutLowpass();
    // With a panel, this only starts the fade to black, and Update completes the switch once the
    // screen is covered. Without one there is nothing to wait for and the switch happens at once.
    if (BlackPanel) {
        BlackPanel->GetGameObject()->SetActive(true);
        BlackPanel->SetColor({0, 0, 0, 0});
        fade_ = Fade::Exit;
        fadeElapsed_ = 0;
        return;
    }
    FinishSongListSwitch();
}

void ChapterView::FinishSongListSwitch() {
    for (auto* go : Canvases)
        if (go)
            go->SetActive(false);
    // The chapter is handed over before the song list is shown below, so the list opens with the
    // songs of the chosen chapter.
    if (SongListManager::Instance && ChapterManager::Instance)
        SongListManager::Instance->LoadChapter(ChapterManager::Instance->WillLoadChapterData);
    if (auto* view = SongListView::Instance) {
        view->ShowPanels();
        view->ShowSongList();
    }
    loading_ = false;
}

float ChapterView::CenterPosition(int index, float viewWidth) {
    // The content moves left by one step per card, and the second term centres a card in the view.
    // If the step were 300, the card 280 wide and the view 1000 wide, card 0 would sit at 360 and
    // card 2 at -600 + 360 = -240.
    return static_cast<float>(index) * -CardStep + (viewWidth - ChapterListItem::Width) / 2;
}

void ChapterView::SlideToItem(int index, bool transition) {
    auto* manager = ChapterManager::Instance;
    if (!manager || !manager->ListView)
        return;
    const float width = manager->ListView->GetGameObject()->GetRectTransform()->GetRect().width;
    // The flag is passed inverted: this method takes "animate", and SlideTo receives the opposite.
    manager->ListView->SlideTo(CenterPosition(index, width), !transition, false);
}

void ChapterView::SlideToCenter(bool transition) {
    if (auto* manager = ChapterManager::Instance; manager && manager->ListView)
        SlideToItem(manager->ListView->SelectedIndex(), transition);
}

std::string ChapterView::ProgressText(const ChapterData& data, const std::string& difficulty) {
    int total = 0, cleared = 0, fc = 0, ap = 0;
    const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
    for (const auto& song : data.Songs)
        for (const auto& chart : song->Levels) {
            if (chart.Difficulty != difficulty)
                continue;
            // Counted before the record is looked up, so charts never played, and all charts when
            // there are no scores, still enlarge the total.
            ++total;
            const auto record = scores ? scores->GetRecord(chart.BeatmapID) : nullptr;
            if (!record)
                continue;
            const auto has = [&](Model::SummaryStatus s) {
                return std::find(record->AchievedStatus.begin(), record->AchievedStatus.end(), s) !=
                       record->AchievedStatus.end();
            };
            // The statuses are tested from best to lowest and each includes those below it, so a
            // chart adds at most one to each count. Three charts, one all perfect, one full combo
            // and one unplayed, give "2/3", "2/3" and "1/3" on the three lines.
            if (has(Model::SummaryStatus::RhythmOfRain) || has(Model::SummaryStatus::AllPerfect)) {
                ++cleared, ++fc, ++ap;
            } else if (has(Model::SummaryStatus::FullCombo)) {
                ++cleared, ++fc;
            } else if (has(Model::SummaryStatus::Complete)) {
                ++cleared;
            }
        }
    return fmt::format("{}/{}\n{}/{}\n{}/{}", cleared, total, fc, total, ap, total);
}

void ChapterView::UpdateAppearance(const ChapterItemData& data) {
    auto* manager = SongListManager::Instance;
    if (!manager)
        return;
    const std::string difficulty = manager->CurrentDifficulty;
    std::string name = difficulty;
    // The unsigned char parameter matters: tolower has undefined behaviour for a negative char.
    // The lower-case name is part of the resource path, so a difficulty "Hard" loads "hard" and
    // "hard_back".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto [image, suffix] : {std::pair{Icon, ""}, std::pair{IconBack, "_back"}}) {
        if (!image)
            continue;
        std::shared_ptr<Engine::Sprite> sprite;
        try {
            sprite = General::ResUtils::LoadRes<Engine::Sprite>("resources:///Difficulty/" + name + suffix,
                                                                Quenta::ResUsage::Scene());
        } catch (const std::exception& e) {
            Engine::Log::Warning("No difficulty picture for {}: {}", difficulty, e.what());
        }
        // After a failed load the sprite is null and the image is switched off, so the picture of
        // the previous difficulty doesn't stay beside the new numbers.
        image->SetSprite(sprite);
        image->SetEnabled(sprite != nullptr);
    }
    if (Progress && data.Data)
        Progress->SetText(ProgressText(*data.Data, difficulty));
}

// ---- cards ----

void ChapterListItem::RegisterTemplate() {
    // Registering is a one-time step; repeated calls find the template and return.
    if (Engine::Templates::Exists(Template))
        return;
    Engine::Templates::Register(
        Template,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            // Anchor and pivot sit at the left edge, halfway up, so the card's x position is its
            // leading edge. AdjustAppearance relies on this when it adds half a width to find the
            // middle.
            rect->SetAnchorMin({0, 0.5f});
            rect->SetAnchorMax({0, 0.5f});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({Width, Height});
            // Invisible, but as large as the card. The shadow, light and lock pictures turn
            // raycasts off, which leaves pointer hits to the root.
            root.AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
            // The body moves sideways; the root stays where the carousel puts it.
            auto* body = Engine::GameObject::CreateUI("Body", root.GetTransform());
            body->GetRectTransform()->SetAnchorMin({0, 0});
            body->GetRectTransform()->SetAnchorMax({1, 1});
            body->GetRectTransform()->SetSizeDelta({0, 0});
            auto* item = root.AddComponent<ChapterListItem>();
            item->Body = body->GetRectTransform();
            auto* shadow = Engine::GameObject::CreateUI("Shadow", body->GetTransform());
            // Twice the card's size at half scale covers the same area as the card.
            // AdjustAppearance keeps to this base, where a scale of 0.5 means full size.
            shadow->GetRectTransform()->SetSizeDelta({2 * Width, 2 * Height});
            shadow->GetRectTransform()->SetLocalScale({0.5f, 0.5f, 1});
            item->Shadow = shadow->AddComponent<Engine::Image>();
            item->Shadow->SetRaycastTarget(false);
            auto* light = Engine::GameObject::CreateUI("Light", body->GetTransform());
            light->GetRectTransform()->SetAnchorMin({0, 0});
            light->GetRectTransform()->SetAnchorMax({1, 1});
            light->GetRectTransform()->SetSizeDelta({0, 0});
            item->Light = light->AddComponent<Engine::Image>();
            // Starts transparent like the lock mark below, matching the Default state of
            // ConfigDefaultState.
            item->Light->SetColor({1, 1, 1, 0});
            item->Light->SetRaycastTarget(false);
            item->Title = Engine::UIFactory::CreateLabel(body->GetTransform(), "", 40);
            item->Title->SetAlignment(Engine::TextAnchor::MiddleCenter);
            item->Title->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, 40});
            item->SubTitle = Engine::UIFactory::CreateLabel(body->GetTransform(), "", 24);
            item->SubTitle->SetAlignment(Engine::TextAnchor::MiddleCenter);
            item->SubTitle->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, -30});
            auto* lock = Engine::GameObject::CreateUI("Lock", body->GetTransform());
            lock->GetRectTransform()->SetSizeDelta({64, 64});
            lock->GetRectTransform()->SetAnchoredPosition({0, -140});
            item->LockIcon = lock->AddComponent<Engine::Image>();
            item->LockIcon->SetColor({1, 1, 1, 0});
            item->LockIcon->SetRaycastTarget(false);
            // A missing lock picture is only logged. Letting the exception out would abort the
            // building of the card.
            try {
                item->LockIcon->SetSprite(
                    General::ResUtils::LoadRes<Engine::Sprite>("resources:///Grade/lock", Quenta::ResUsage::Scene()));
            } catch (const std::exception& e) {
                Engine::Log::Warning("No lock mark for the chapter cards: {}", e.what());
            }
        },
        true);
}

float ChapterListItem::BodyOffset(float pos, float spaceFactor) {
    // c is 1 in the centre and falls to 0 at either end of the view. The max keeps the base of pow
    // from going negative beyond the ends, where a power of 1.5 would give NaN. For pos 0.3, a is
    // 0.2, c is 0.6^1.5 ≈ 0.465 and the offset about 42, to the right and so toward the centre.
    const float a = std::abs(pos - 0.5f);
    float c = std::pow(std::max(0.0f, 1 - 2 * a), 1.5f);
    if (!std::isfinite(c))
        c = 0;
    c = std::clamp(c, 0.0f, 1.0f);
    float offset = 90 * c * spaceFactor;
    // The sign flips at the centre, where 90 units either way would make the body jump. The factor
    // brings the offset down to 0 at pos 0.5; at a = 0.03 it is half.
    if (InCenterWindow(pos))
        offset *= a / 0.06f;
    return pos < 0.5f ? offset : -offset;
}

void ChapterListItem::AdjustAppearance(float leading) {
    // The list reports the card's leading edge; the looks follow its middle.
    auto* list = ParentListView();
    const float view = list ? list->GetGameObject()->GetRectTransform()->GetRect().width : 0;
    // Positions are fractions of the view's width, so half a card is converted to the same scale
    // before it is added. Without a list, or before the view has a width, the leading edge is used
    // as it is, which avoids a division by zero.
    const float pos = view > 0 ? leading + Width / 2 / view : leading;
    const bool selected = Animator().CurrentState() == static_cast<std::int32_t>(UIState::Selected);
    const float a = std::abs(pos - 0.5f);
    const float c = std::clamp(std::pow(std::max(0.0f, 1 - 2 * a), 1.5f), 0.0f, 1.0f);
    // Texts of unselected cards run from 0.3 at the ends to 1 in the centre; at pos 0.3 that is
    // about 0.63. A selected card is fully opaque wherever it is.
    const float o = selected ? 1.0f : 0.7f * c + 0.3f;
    if (Title)
        Title->SetColor({1, 1, 1, o});
    if (SubTitle)
        SubTitle->SetColor({1, 1, 1, o * 0.75f});
    if (Body)
        Body->SetAnchoredPosition({BodyOffset(pos, selected ? 0.0f : 1.0f), 0});
    // The unlit picture shrinks and fades toward the ends of the carousel.
    if (Shadow) {
        // Ranges from 0.25 at the ends to 0.5 in the centre, where the double-sized picture
        // matches the card.
        const float scale = (0.5f * c + 0.5f) * 0.5f;
        Shadow->GetRectTransform()->SetLocalScale({scale, scale, 1});
        const Engine::Color unlit{1, 1, 1, 0.7f * c + 0.3f};
        // Keeps the Default state's target in step with the position, so a card losing its
        // selection fades to the opacity proper to its place. The direct SetColor is limited to
        // unselected cards with no animation running, as it would overwrite the colours of a
        // running transition.
        Animator().ModifyState(UIState::Default, Shadow, Tweska::Members::Image::Color, unlit);
        if (!selected && !Animator().IsWorking())
            Shadow->SetColor(unlit);
    }
    // The card that passes the centre takes the selection; while the carousel travels to a card,
    // only that card may.
    if (!list || !InCenterWindow(pos))
        return;
    // The lock is released when its card is both in the centre and selected. Until then the other
    // cards pass through without selecting themselves; with no lock set, whichever card reaches
    // the centre is selected.
    if (list->SelectedIndex() == Index()) {
        if (LockIndex == Index())
            LockIndex = -1;
    } else if (LockIndex == -1 || LockIndex == Index()) {
        list->Select(Index(), false);
    }
}

Tweska::Core::VexStateParameters ChapterListItem::ConfigDefaultState() {
    using Tweska::Core::EaseFunction;
    using Tweska::Core::EaseType;
    using Tweska::Members::Image;
    // The opaque white of Shadow is a starting value, since AdjustAppearance replaces it with an
    // opacity that depends on the position.
    return {Tweska::Core::VexState(Light, Image::Color, Engine::Color{1, 1, 1, 0}, EaseFunction::Back, EaseType::Out),
            Tweska::Core::VexState(Shadow, Image::Color, Engine::Color{1, 1, 1, 1}, EaseFunction::Quad, EaseType::In),
            Tweska::Core::VexState(LockIcon, Image::Color, Engine::Color{1, 1, 1, 0}, EaseFunction::Back, EaseType::Out)};
}

Tweska::Core::VexStateParameters ChapterListItem::ConfigSelectedState() {
    using Tweska::Core::EaseFunction;
    using Tweska::Core::EaseType;
    using Tweska::Members::Image;
    // The mirror of the Default state: the lit picture replaces the unlit one. The lock mark also
    // fades in here, but is seen only on cards that can't be entered, because UpdateAppearance
    // deactivates its object on the others.
    return {Tweska::Core::VexState(Light, Image::Color, Engine::Color{1, 1, 1, 1}, EaseFunction::Quad, EaseType::In),
            Tweska::Core::VexState(Shadow, Image::Color, Engine::Color{1, 1, 1, 0}, EaseFunction::Quad, EaseType::Out),
            Tweska::Core::VexState(LockIcon, Image::Color, Engine::Color{1, 1, 1, 1}, EaseFunction::Quad, EaseType::In)};
}

void ChapterListItem::UpdateAppearance() {
    const auto* card = Binding().Get<ChapterItemData>();
    if (!card || !Title)
        return;
    Title->SetText(LocalizeChapterText(card->Title));
    SubTitle->SetText(LocalizeChapterText(card->SubTitle));
    // A card without a picture keeps the sprite the item already shows.
    if (Light && card->Light)
        Light->SetSprite(card->Light);
    if (Shadow && card->Shadow)
        Shadow->SetSprite(card->Shadow);
    const bool open = card->CanEnter();
    LockIcon->GetGameObject()->SetActive(!open);
    // A card that cannot be entered stays grey when selected.
    const Engine::Color lit = open ? Engine::Color{1, 1, 1, 1} : Engine::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    // Changes the colour that the next selection will animate to. A card that is selected already
    // makes no such transition, so its picture is coloured directly below.
    Animator().ModifyState(UIState::Selected, Light, Tweska::Members::Image::Color, lit);
    if (Animator().CurrentState() == static_cast<std::int32_t>(UIState::Selected))
        Light->SetColor(lit);
}

void ChapterListItem::OnSelect(Engine::PointerEventData* pointerEvent) {
    const auto* bound = Binding().Get<ChapterItemData>();
    if (!bound)
        throw std::runtime_error("chapter item data invalid");
    // Works on a copy, so the steps below don't depend on the item's binding staying as it is
    // while chapters are loaded and the list moves.
    const ChapterItemData card = *bound;
    auto* list = ParentListView();
    auto* manager = ChapterManager::Instance;
    // Selecting and entering are two steps: a press on a card that is not selected brings it to
    // the centre, and a press on the selected one opens it. The choice is saved before the entry
    // check, so a locked chapter is remembered as well.
    if (list && manager && list->SelectedIndex() == Index()) {
        manager->RecordSelection(card);
        if (!card.CanEnter()) {
            // What the chapter asks of the player.
            if (const auto& show = SongListHooks::Current().ShowMessage; show && card.EnterConfig) {
                const GameLock::GameLockContext context{GameLock::GameLockContext::SourceType::Chapter, std::nullopt};
                show(Translation::Lang::Get("nouns.general.info"), GameLock::RequirementText(*card.EnterConfig, &context), {});
            }
            // A locked card stops here whether or not a message could be shown.
            return;
        }
        // Until the save carries the mark, this card starts its chart instead of opening a song
        // list; afterwards it behaves like any other chapter. Without a launcher a warning is
        // logged, and the card still doesn't open.
        if (card.Action == ChapterItemData::SpecialAction::RainWorld && !PlayerFile::PlayerFile::HasMark(RainWorldMark)) {
            const auto& hooks = SongListHooks::Current();
            if (hooks.LaunchChartById)
                hooks.LaunchChartById(RainWorldChart, RainWorldPreviousScene, RainWorldLoading, RainWorldStay);
            else
                Engine::Log::Warning("No chart launcher for {}", RainWorldChart);
            if (hooks.PlayMusicSound)
                hooks.PlayMusicSound(RainWorldSound);
            return;
        }
        manager->LoadChapter(card.Data);
        return;
    }
    // Only a pointer press slides the carousel from here. A selection made by code brings no
    // event: the wheel handler slides by itself, and a card that selected itself in passing is
    // already in the centre. The lock comes before the slide for the same reason as in
    // ChapterView::Update.
    if (pointerEvent && ChapterView::Instance) {
        LockIndex = Index();
        ChapterView::Instance->SlideToItem(Index(), true);
    }
    if (ChapterView::Instance)
        ChapterView::Instance->UpdateAppearance(card);
}

// The refresher's full refresh reads the carousel's chapter.
void SongListRefresher::FullRefreshSongListUI() {
    auto* chapters = ChapterManager::Instance;
    auto* manager = SongListManager::Instance;
    if (!chapters || !manager)
        return;
    // Goes straight to the song list manager, without the fade and canvas switch of
    // ChapterManager::LoadChapter. Storing the chapter here too keeps a later FinishSongListSwitch
    // on the same one.
    chapters->WillLoadChapterData = chapters->GetCurrentSelectChapterData();
    manager->LoadChapter(chapters->WillLoadChapterData);
}

} // namespace SongList
