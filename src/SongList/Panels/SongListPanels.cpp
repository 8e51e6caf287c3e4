// The search and modifier panels on the song-selection screen.
#include "src/SongList/Panels/SongListPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "src/Modifiers/Panel/ModifierView.h"
#include "src/SongList/Search/SongListSearch.h"
#include "src/SongList/SongListHooks.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListSortingUI.h"
#include "src/SongList/SongListView.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include <exception>

namespace SongList {

namespace {

using General::Catalogue::BeatmapObject;

// The panel of the loaded screen; none once the screen is gone.
SongListSearch* LiveSearch() {
    // Instance() goes through the scene singleton lookup, which may throw; turning that into null
    // lets the hooks below treat a missing panel as "no search".
    try {
        return SongListSearch::Instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null both before the manager exists and while it has no list view, so each caller has to check
// the result.
Tweska::Core::VexListView* SongRows() {
    auto* manager = SongListManager::Instance;
    return manager ? manager->ListView : nullptr;
}

// Both anchors sit on the parent's top-right corner, so position is an offset from that corner
// (negative x goes left, negative y goes down) and size is the object's real size.
void PlaceTopRight(Engine::GameObject* object, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = object->GetRectTransform();
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

void AttachSearch(Engine::Transform& body) {
    // Create returns with the panel built and active, so its button can be found by name just
    // below. Create puts the button 90 units in from the corner at 104 × 104; here it moves to
    // 1000 units left and 60 down, at 80 × 64.
    SongListSearch* search = SongListSearch::Create(&body);
    // Its button joins the row of controls at the top, left of the sort direction.
    if (auto* button = Engine::GameObject::Find("SearchButton"))
        PlaceTopRight(button, {-1000, -60}, {80, 64});
    // Each seam looks up its controller when it is called and captures no pointer, so it falls
    // back to null, 0, -1 or no action while that controller is absent. Filling them after Create
    // is early enough: nothing Create runs itself calls a seam.
    auto& seams = search->Seams;
    seams.CurrentSong = []() -> std::shared_ptr<const BeatmapObject> {
        auto* manager = SongListManager::Instance;
        return manager && manager->CurrentSong ? manager->CurrentSong->Info : nullptr;
    };
    seams.ApplySongList = [] {
        if (auto* manager = SongListManager::Instance)
            manager->ApplySongList();
    };
    seams.RowCount = [] {
        auto* rows = SongRows();
        return rows ? static_cast<int>(rows->Items().size()) : 0;
    };
    // Matches on SongID rather than on the object's address, so a song is found again even if its
    // row holds another object for it. ApplySearch reads -1 as "not in the list".
    seams.IndexOfSong = [](const BeatmapObject& song) {
        auto* rows = SongRows();
        if (!rows)
            return -1;
        return static_cast<int>(rows->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            const auto* row = item.Get<SongListData>();
            return row && row->Info && row->Info->SongID == song.SongID;
        }));
    };
    seams.Select = [](int index, bool dontCall) {
        if (auto* rows = SongRows())
            rows->Select(index, dontCall);
    };
    seams.SlideToSong = [](int index, bool withoutTransition) {
        if (auto* manager = SongListManager::Instance)
            manager->SlideToSong(index, withoutTransition);
    };
    seams.SlideToCurrentSong = [](bool withoutTransition) {
        if (auto* manager = SongListManager::Instance)
            manager->SlideToCurrentSong(withoutTransition);
    };
    seams.SetIsInSongList = [](bool inSongList) {
        if (auto* view = SongListView::Instance)
            view->IsInSongList = inSongList;
    };
    seams.SetSortingEnabled = [](bool enabled) {
        if (auto* sorting = SongListSortingUI::Instance)
            sorting->Enabled = enabled;
    };
    seams.UpdateSortingUI = [] {
        if (auto* sorting = SongListSortingUI::Instance)
            sorting->UpdateUI();
    };

    // These hooks let the list code reach the panel without holding it, so each looks the panel up
    // anew.
    auto& hooks = SongListHooks::Current();
    hooks.PrepareSearch = []() -> SongListHooks::SearchState {
        SongListSearch* panel = LiveSearch();
        if (!panel)
            return {};
        // Has to run before the two reads below, because it renews the query and the chart list
        // that belong to it.
        panel->PrepareSearch();
        return {panel->Query(), panel->ChartList()};
    };
    hooks.ResetSearch = [] {
        if (SongListSearch* panel = LiveSearch())
            panel->ResetSearch();
    };
    // Needs no LiveSearch: the static function does its own lookup and logs an error when there is
    // no panel.
    hooks.ApplySearchQuery = [](const std::string& query) { SongListSearch::ApplyDeepLinkSearch(query); };
}

// The panel hangs under root but its open button under body, so hiding body takes the button away
// and leaves the panel alone.
void AttachModifiers(Engine::Transform& root, Engine::Transform& body) {
    using Modifiers::Panel::ModifierView;
    ModifierView::Create(&root);
    Engine::Button* open = ModifierView::CreateOpenButton(&body);
    auto* rect = open->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetAnchoredPosition({350, 50});
    rect->SetSizeDelta({260, 64});

    auto& link = ModifierView::SongList();
    // The pointer refers to the manager's own member, so it must not be kept beyond the manager's
    // life. It is null while no song is selected, even though the member exists.
    link.CurrentChart = []() -> const SongListManager::Chart* {
        auto* manager = SongListManager::Instance;
        return manager && manager->CurrentSong ? &manager->CurrentChart : nullptr;
    };
    link.RefreshSongList = [] { SongListRefresher::ReapplySelection(); };
    link.SetCanvasesActive = [](bool active) {
        if (auto* view = SongListView::Instance)
            for (Engine::GameObject* canvas : view->Canvases)
                canvas->SetActive(active);
    };
    link.ShowSongList = [] {
        if (auto* view = SongListView::Instance)
            view->ShowSongList();
    };
    link.FadeInLowpass = [] {
        if (auto* view = SongListView::Instance)
            view->FadeInLowpass();
    };
    link.FadeOutLowpass = [] {
        if (auto* view = SongListView::Instance)
            view->FadeOutLowpass();
    };

    auto& hooks = SongListHooks::Current();
    // Passes on the address of the caller's chart, which is only certain to be valid during this
    // call.
    hooks.SelectionChanged = [](const SongListHooks::Chart& chart) { ModifierView::OnChartSelected(&chart); };
    // Asks about each modifier again on every call, so the answer follows the panel's present
    // state; the result keeps the order of All().
    hooks.ForbiddenModifiers = [] {
        std::vector<Modifiers::Modifier> forbidden;
        for (Modifiers::Modifier modifier : Util::GameRules::ModifierUtils::All())
            if (ModifierView::IsForbidden(modifier))
                forbidden.push_back(modifier);
        return forbidden;
    };
}

} // namespace

void SongListPanels::Attach(Engine::Transform& root, Engine::Transform& body) {
    // The modifier button first, so that the search panel's backdrop covers it.
    AttachModifiers(root, body);
    // Both halves write to the same SongListHooks object but set different members, so neither
    // undoes the other's hooks.
    AttachSearch(body);
}

} // namespace SongList
