// The song list's search panel.
#include "src/SongList/Search/SongListSearch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/Quenta/Infra/SceneSingleton.h"
#include "src/Searching/Indexing/SearchingFacede.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/DSL/DSL.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace SongList {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace DSL = Tweska::DSL;
namespace Members = Tweska::Members;

// Blank as the chart search sees it (empty or only Unicode white space): one rule for the list,
// the search and the icon.
bool NullOrWhiteSpace(const std::string& text) {
    using Findrel::Tokenizer::Utf16;
    // The text is UTF-8 while the white-space test works on UTF-16, hence the conversion.
    return Utf16::IsWhiteSpace(Utf16::FromUtf8(text));
}

// A magnifying glass, 64 × 64: a ring and a handle, the ring filled when activated.
std::shared_ptr<Engine::Sprite> MagnifierSprite(bool activated) {
    constexpr int size = 64;
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    const Color ink{0.95f, 0.96f, 0.98f, 1};
    const Color fill{0.35f, 0.75f, 1.0f, 1};
    // y counts from the bottom: the ring at the top left, the handle down to the bottom right.
    const Vector2 centre{26, 38}, handleFrom{41, 23}, handleTo{56, 8};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 p{static_cast<float>(x), static_cast<float>(y)};
            const float r = std::hypot(p.x - centre.x, p.y - centre.y);
            const Vector2 d{handleTo.x - handleFrom.x, handleTo.y - handleFrom.y};
            // Projects the pixel onto the handle's line as a fraction of its length, clamped to
            // the two ends. Here d is (15, -15) and its squared length 450: pixel (50, 14) gives
            // 270 / 450 = 0.6 and lies on the line, while (60, 4) gives 1.27, is clamped to 1 and
            // ends up about 5.7 from the tip, outside the handle.
            const float t = std::clamp(((p.x - handleFrom.x) * d.x + (p.y - handleFrom.y) * d.y) /
                                           (d.x * d.x + d.y * d.y),
                                       0.0f, 1.0f);
            const float handle = std::hypot(p.x - (handleFrom.x + t * d.x), p.y - (handleFrom.y + t * d.y));
            Color c{0, 0, 0, 0};
            // The ring is 6 pixels wide and the handle 9, with round ends because of the clamp.
            // The handle starts about 21.2 from the centre, just past the ring's outer radius of
            // 21, so its round end overlaps the ring and leaves no gap.
            if ((r >= 15 && r <= 21) || handle <= 4.5f) {
                c = ink;
            } else if (activated && r < 15) {
                c = fill;
            }
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// Leaves the anchors as they are, so position counts from whatever anchors the object has; a
// caller that wants others sets them itself.
Engine::RectTransform* Place(Engine::Component* component, Vector2 size, Vector2 position) {
    auto* rect = component->GetGameObject()->GetRectTransform();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

} // namespace

SongListSearch* SongListSearch::Instance() {
    return Quenta::SceneSingleton::Get<SongListSearch>();
}

// Runs a search from outside the panel without opening it. The lookup can still throw after the
// existence check, so both failures are logged and end the call. The text has to be in the input
// first, since the search reads its query from there.
void SongListSearch::ApplyDeepLinkSearch(const std::string& query) {
    if (!Quenta::SceneSingleton::Exist<SongListSearch>()) {
        Engine::Log::Error("song search link: the search panel is not registered");
        return;
    }
    SongListSearch* panel = nullptr;
    try {
        panel = Instance();
    } catch (const std::exception& e) {
        Engine::Log::Error("song search link: {}", e.what());
        return;
    }
    panel->SetInputText(query);
    panel->ApplySearch(true);
}

// Runs when Create activates the root, by which time the fields the animators need are filled in.
void SongListSearch::Awake() {
    Quenta::SceneSingleton::Register(this);
    BuildAnimators();
}

// Without a canvas group or panel no animators are made, and ShowSearchUI and CloseSearchUI then
// run their final steps at once.
void SongListSearch::BuildAnimators() {
    if (!CanvasGroup || !Panel) {
        return;
    }
    using Tweska::Core::AnimationResetMode;
    using Tweska::Core::VexInstantAnimator;
    // Opening fades the layer in while the body rises from 200 units below to (0, 0), the place
    // Create gave it. Closing only fades, so the body stays at rest.
    showAnimator_ =
        VexInstantAnimator::Begin(
            FadeSeconds / DSL::VQuadOut(CanvasGroup, Members::CanvasGroup::Alpha, DSL::To(0.0f, 1.0f)),
            SlideSeconds / DSL::VBezierOut(Panel, Members::RectTransform::AnchoredPosition,
                                           DSL::To(Vector2{0, -200}, Vector2{0, 0})))
            .UsingResetMode(AnimationResetMode::ResetToInitialState)
            .BindLifeCycle(GetGameObject());
    hideAnimator_ =
        (FadeSeconds / DSL::VQuadOut(CanvasGroup, Members::CanvasGroup::Alpha, DSL::To(1.0f, 0.0f)))
            .UsingResetMode(AnimationResetMode::ResetToInitialState)
            .BindLifeCycle(GetGameObject());
}

void SongListSearch::Update() {
    // While the panel fades in or out, the label is left as it is and an Enter key release is
    // ignored.
    if (locking_) {
        return;
    }
    if (NoResults) {
        // An empty list alone is not enough: a chapter with no rows shows no message unless a
        // search is in force.
        const bool none = IsSearching() && Seams.RowCount && Seams.RowCount() == 0;
        if (NoResults->ActiveSelf() != none) {
            NoResults->SetActive(none);
        }
    }
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Return) ||
        Engine::Input::GetKeyUp(Engine::KeyCode::KeypadEnter)) {
        // With an empty input, the list is rebuilt only if a search was in force.
        if (!InputText().empty()) {
            ApplySearch(false);
        } else {
            ClearEmptiedSearch();
        }
        CloseSearchUI();
    }
}

void SongListSearch::ClearEmptiedSearch() {
    // The player emptied the input of a search in force: the list goes back to the chapter's
    // sorted list (an empty input would otherwise never be applied).
    if (InputText().empty() && !query_.empty()) {
        ApplySearch(false);
    }
}

// Without an input field the text counts as empty, which the rest of the class treats as no query.
std::string SongListSearch::InputText() const {
    return SearchInput ? SearchInput->Text() : std::string();
}

void SongListSearch::SetInputText(const std::string& text) {
    if (SearchInput) {
        SearchInput->SetText(text);
    }
    // Called directly so that the buttons match the new text whether or not SetText raises the
    // change event; a second run only sets the same states again.
    OnInputValidate();
}

void SongListSearch::ShowSearchUI() {
    if (locking_) {
        return;
    }
    // Held until the animation's end callback, so that a second tap or a close request cannot
    // start another animation over this one.
    locking_ = true;
    if (Seams.SetIsInSongList) {
        Seams.SetIsInSongList(false);
    }
    if (CanvasGroup) {
        // The layer is inactive while closed and has to be active before the fade starts.
        CanvasGroup->GetGameObject()->SetActive(true);
    }
    // The callback may run after the panel has been destroyed, so it holds a Ref and checks it
    // instead of using this.
    Engine::Ref<SongListSearch> self = this;
    const auto shown = [self] {
        if (SongListSearch* panel = self.Get()) {
            panel->locking_ = false;
            if (panel->SearchInput) {
                panel->SearchInput->ActivateInputField();
            }
        }
    };
    if (showAnimator_) {
        showAnimator_->Play(shown);
    } else {
        shown();
    }
}

// Closing only hides the panel: the text and the search in force stay as they are. Callers that
// want the input applied do so before this call.
void SongListSearch::CloseSearchUI() {
    if (locking_) {
        return;
    }
    locking_ = true;
    Engine::Ref<SongListSearch> self = this;
    const auto hidden = [self] {
        if (SongListSearch* panel = self.Get()) {
            if (panel->CanvasGroup) {
                // The layer goes inactive before the lock is released and before the song list is
                // told it is in front again, so that flag stays false for the whole fade.
                panel->CanvasGroup->GetGameObject()->SetActive(false);
            }
            panel->locking_ = false;
            if (panel->Seams.SetIsInSongList) {
                panel->Seams.SetIsInSongList(true);
            }
        }
    };
    if (hideAnimator_) {
        hideAnimator_->Play(hidden);
    } else {
        hidden();
    }
}

void SongListSearch::OnInputValidate() {
    // Apply and Cancel share one place on the panel, so exactly one of them is shown: Apply with
    // text, Cancel without.
    const bool hasText = !InputText().empty();
    if (ApplyButton) {
        ApplyButton->SetActive(hasText);
    }
    if (CancelButton) {
        CancelButton->SetActive(!hasText);
    }
}

// Changes the text and buttons only; a search in force keeps filtering until the input is applied.
void SongListSearch::ClearSearchInput() {
    SetInputText("");
}

void SongListSearch::ApplyAndClose() {
    // ApplySearch does not look at the lock, so the query takes effect even if the close below is
    // ignored.
    ApplySearch(false);
    CloseSearchUI();
}

void SongListSearch::UpdateIcon(bool activated) {
    if (SearchIcon) {
        SearchIcon->SetSprite(activated ? SearchActivated : SearchDeactivated);
    }
}

// Rebuilds the list for the present input, then settles the selection. With forceSelectFirst the
// first row is taken; otherwise the song selected before is kept if it is still listed. Each seam
// is optional and skipped when unset.
void SongListSearch::ApplySearch(bool forceSelectFirst) {
    // Read before the rebuild, because afterwards the song may stand at another index or be
    // filtered out.
    const auto remembered = Seams.CurrentSong ? Seams.CurrentSong() : nullptr;
    if (Seams.ApplySongList) {
        Seams.ApplySongList();
    }
    // Looked up in the rebuilt list; -1 means there was no song or the search removed it.
    const int index = remembered && Seams.IndexOfSong ? Seams.IndexOfSong(*remembered) : -1;
    const int rows = Seams.RowCount ? Seams.RowCount() : 0;
    if (forceSelectFirst) {
        if (rows > 0) {
            if (Seams.Select) {
                // The second argument is true only if the first row already is the remembered
                // song, which needs no new selection call. If that song now stands at index 3, the
                // argument is false and row 0 is selected as a new choice.
                Seams.Select(0, index == 0);
            }
            if (Seams.SlideToSong) {
                Seams.SlideToSong(0, false);
            }
        }
    } else if (index != -1) {
        // The song itself has not changed, only its row, so it is selected with dontCall set. If
        // it is no longer listed, this branch is skipped and nothing is selected or scrolled.
        if (Seams.Select) {
            Seams.Select(index, true);
        }
        if (Seams.SlideToCurrentSong) {
            Seams.SlideToCurrentSong(false);
        }
    }
    // Sorting is switched off while the input holds text. The flag is set before UpdateSortingUI
    // below, so the refresh sees the new value.
    const bool sortingEnabled = InputText().empty();
    if (Seams.SetSortingEnabled) {
        Seams.SetSortingEnabled(sortingEnabled);
    }
    UpdateIcon(!sortingEnabled);
    if (Seams.UpdateSortingUI) {
        Seams.UpdateSortingUI();
    }
}

// Puts the input, sorting and icon back without rebuilding the list. query_ and the charts found
// remain until the next PrepareSearch, so the caller has to see to the list itself.
void SongListSearch::ResetSearch() {
    SetInputText("");
    if (Seams.SetSortingEnabled) {
        Seams.SetSortingEnabled(true);
    }
    UpdateIcon(false);
    if (Seams.UpdateSortingUI) {
        Seams.UpdateSortingUI();
    }
}

void SongListSearch::PrepareSearch() {
    // Takes the query from the input at this moment; later typing does not affect IsSearching or
    // the filter until this runs again.
    query_ = InputText();
    try {
        chartList_ = Searching::SearchingFacede::SearchChart(query_).Keys();
        // The list keeps the order the search returned, while the set holds the same ids for the
        // quick lookups in IsVisibleBySearch.
        charts_ = std::unordered_set<std::string>(chartList_.begin(), chartList_.end());
    } catch (const std::exception& e) {
        Engine::Log::Error("Chart search failed for \"{}\": {}", query_, e.what());
        // With the query empty, IsSearching is false and IsVisibleBySearch passes every song, so a
        // failed search shows the unfiltered list. Cleared only after the log line, which prints
        // it.
        query_.clear();
    }
}

bool SongListSearch::IsSearching() const {
    return !NullOrWhiteSpace(query_);
}

bool SongListSearch::IsVisibleBySearch(const General::Catalogue::BeatmapObject& song) const {
    if (!IsSearching()) {
        return true;
    }
    // One matching chart is enough: a song with four levels of which one was found stays visible
    // with all four. During a search, a song without levels is hidden.
    return std::any_of(song.Levels.begin(), song.Levels.end(),
                       [&](const auto& chart) { return charts_.contains(chart.BeatmapID); });
}

SongListSearch* SongListSearch::Create(Engine::Transform* parent) {
    using Engine::UIFactory;
    using Translation::Lang;
    Engine::GameObject* root = Engine::GameObject::CreateUI("SongListSearch", parent);
    // Anchors at opposite corners with a zero size delta make the root fill its parent and follow
    // its size.
    root->GetRectTransform()->SetAnchorMin({0, 0});
    root->GetRectTransform()->SetAnchorMax({1, 1});
    root->GetRectTransform()->SetSizeDelta({0, 0});

    // The search button of the song list, at the top right.
    Engine::Button* searchButton = UIFactory::CreateButton(root->GetTransform(), "");
    // SongListPanels finds the button by this name to move it, so the two must change together.
    searchButton->GetGameObject()->SetName("SearchButton");
    auto* buttonRect = searchButton->GetGameObject()->GetRectTransform();
    buttonRect->SetAnchorMin({1, 1});
    buttonRect->SetAnchorMax({1, 1});
    Place(searchButton, {104, 104}, {-90, -90});
    Engine::GameObject* iconObject = Engine::GameObject::CreateUI("SearchIcon", searchButton->GetTransform());
    auto* icon = iconObject->AddComponent<Engine::Image>();
    Place(icon, {64, 64}, {0, 0});

    // The panel layer: a dimmed backdrop and the sliding body.
    Engine::GameObject* layer = Engine::GameObject::CreateUI("SearchLayer", root->GetTransform());
    layer->GetRectTransform()->SetAnchorMin({0, 0});
    layer->GetRectTransform()->SetAnchorMax({1, 1});
    layer->GetRectTransform()->SetSizeDelta({0, 0});
    // Sits on the layer, so one alpha fades the backdrop and the body together and leaves the
    // search button and the no-results label untouched.
    auto* group = layer->AddComponent<Engine::CanvasGroup>();
    auto* backdrop = layer->AddComponent<Engine::Image>();
    backdrop->SetColor({0.02f, 0.03f, 0.05f, 0.6f});

    Engine::Image* body = UIFactory::CreatePanel(layer->GetTransform(), {0.11f, 0.12f, 0.16f, 0.97f});
    body->GetGameObject()->SetName("Panel");
    Engine::RectTransform* panelRect = Place(body, {1100, 330}, {0, 0});
    Engine::Label* title =
        UIFactory::CreateLabel(body->GetTransform(), Lang::Get("songlist.search.title"), 44);
    Place(title, {980, 64}, {0, 110});
    title->SetAlignment(Engine::TextAnchor::MiddleLeft);
    Engine::InputField* input =
        UIFactory::CreateInputField(body->GetTransform(), Lang::Get("songlist.search.placeholder"));
    Place(input, {760, 80}, {-110, 10});
    input->SetCharacterLimit(SongListSearch::QueryCharacterLimit);
    Engine::Button* apply = UIFactory::CreateButton(body->GetTransform(), Lang::Get("songlist.search.apply"));
    apply->GetGameObject()->SetName("ApplyButton");
    Place(apply, {200, 80}, {390, 10});
    Engine::Button* cancel =
        UIFactory::CreateButton(body->GetTransform(), Lang::Get("songlist.search.cancel"));
    cancel->GetGameObject()->SetName("CancelButton");
    Place(cancel, {200, 80}, {390, 10});
    Engine::Label* hint = UIFactory::CreateLabel(body->GetTransform(), Lang::Get("songlist.search.hint"), 26);
    Place(hint, {980, 50}, {0, -100});
    hint->SetAlignment(Engine::TextAnchor::MiddleLeft);
    hint->SetColor({0.7f, 0.74f, 0.8f, 1});

    // Over the song rows while a search in force finds nothing.
    Engine::Label* noResults = UIFactory::CreateLabel(root->GetTransform(), Lang::Get("songlist.search.no_results"), 32);
    noResults->GetGameObject()->SetName("NoResults");
    auto* noResultsRect = noResults->GetGameObject()->GetRectTransform();
    // The label's box is given in fractions of the screen: on a parent 1000 units wide it runs
    // from 560 to 990.
    noResultsRect->SetAnchorMin({0.56f, 0.4f});
    noResultsRect->SetAnchorMax({0.99f, 0.5f});
    noResultsRect->SetSizeDelta({0, 0});
    noResults->SetAlignment(Engine::TextAnchor::MiddleCenter);
    noResults->SetColor({0.9f, 0.92f, 0.95f, 1});
    // The label lies over the rows' area and must not take taps meant for what is beneath it.
    noResults->SetRaycastTarget(false);
    noResults->GetGameObject()->SetActive(false);
    // Under the panel layer, which covers it while the panel is open.
    noResults->GetGameObject()->GetTransform()->SetSiblingIndex(0);

    // Filled in before Awake, which builds the animators over them.
    root->SetActive(false);
    auto* search = root->AddComponent<SongListSearch>();
    search->CanvasGroup = group;
    search->Panel = panelRect;
    search->SearchInput = input;
    search->ApplyButton = apply->GetGameObject();
    search->CancelButton = cancel->GetGameObject();
    search->SearchIcon = icon;
    search->NoResults = noResults->GetGameObject();
    search->SearchActivated = MagnifierSprite(true);
    search->SearchDeactivated = MagnifierSprite(false);
    root->SetActive(true);
    // Done after activation, so Awake has already built the animators; the layer then waits clear
    // and inactive for the first ShowSearchUI.
    group->SetAlpha(0);
    layer->SetActive(false);
    search->UpdateIcon(false);
    // No change event has come yet, so the first button state is set by hand: the input is empty
    // and Cancel shows.
    search->OnInputValidate();

    // The handlers below hold this Ref instead of the raw pointer, so one that fires after the
    // panel is destroyed does nothing.
    Engine::Ref<SongListSearch> self = search;
    searchButton->OnClick().Subscribe([self] {
        if (SongListSearch* s = self.Get()) {
            s->ShowSearchUI();
        }
    });
    apply->OnClick().Subscribe([self] {
        if (SongListSearch* s = self.Get()) {
            s->ApplyAndClose();
        }
    });
    cancel->OnClick().Subscribe([self] {
        if (SongListSearch* s = self.Get()) {
            // Cancel is shown only while the input is empty, so erasing the text and cancelling is
            // how the player ends a search. This comes before the close, which leaves the list
            // alone.
            s->ClearEmptiedSearch();
            s->CloseSearchUI();
        }
    });
    input->OnValueChanged().Subscribe([self](const std::string&) {
        if (SongListSearch* s = self.Get()) {
            s->OnInputValidate();
        }
    });
    return search;
}

} // namespace SongList
