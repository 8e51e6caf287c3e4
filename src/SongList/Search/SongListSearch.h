// SongList::SongListSearch: the search panel of the song-selection screen — a text input that
// slides in over the song list with an apply and a cancel control, Enter to apply and close, and
// the search button's icon showing whether a query is in force. It holds the query of the last
// rebuild of the list and the chart ids that query matched, which the sorting rules read.
#pragma once

#include "engine/core/Component.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Sprite;
class Transform;
} // namespace Engine

namespace SongList {

// What the panel asks of the song list; the song-selection screen fills these in. Missing
// members are skipped.
struct SongListSearchSeams {
    // The controller's current song (nullptr for none).
    std::function<std::shared_ptr<const General::Catalogue::BeatmapObject>()> CurrentSong;
    // Rebuilds the song list (SongListSorting.ApplySongList), which calls PrepareSearch.
    std::function<void()> ApplySongList;
    // The number of rows of the rebuilt list, and the row holding a song (-1 for none).
    std::function<int()> RowCount;
    std::function<int(const General::Catalogue::BeatmapObject& song)> IndexOfSong;
    // The list view's Select(index, dontCall): dontCall skips the selection callback.
    std::function<void(int index, bool dontCall)> Select;
    // The controller's SlideToSong(index, withoutTransition) and SlideToCurrentSong(withoutTransition).
    std::function<void(int index, bool withoutTransition)> SlideToSong;
    std::function<void(bool withoutTransition)> SlideToCurrentSong;
    // The view's IsInSongList.
    std::function<void(bool inSongList)> SetIsInSongList;
    // The sort control: its Enabled, then UpdateUI.
    std::function<void(bool enabled)> SetSortingEnabled;
    std::function<void()> UpdateSortingUI;
};

class SongListSearch : public Engine::Behaviour {
public:
    // Scene data.
    Engine::CanvasGroup* CanvasGroup = nullptr;
    Engine::RectTransform* Panel = nullptr;
    Engine::InputField* SearchInput = nullptr;
    // Characters the search field takes (typed, pasted or set): a query is a few words; a pasted
    // wall of text is cut here rather than tokenised and looked up on the main thread.
    static constexpr int QueryCharacterLimit = 256;
    Engine::GameObject* ApplyButton = nullptr;
    Engine::GameObject* CancelButton = nullptr;
    Engine::Image* SearchIcon = nullptr;
    // The "no results" text over the song rows, shown while a search in force lists no row.
    Engine::GameObject* NoResults = nullptr;
    std::shared_ptr<Engine::Sprite> SearchActivated;
    std::shared_ptr<Engine::Sprite> SearchDeactivated;
    SongListSearchSeams Seams;

    static constexpr float FadeSeconds = 0.25f;
    static constexpr float SlideSeconds = 0.5f;

    // The registered panel (SceneSingleton); throws when none is registered or it was destroyed.
    static SongListSearch* Instance();
    // The deep link's song search: the link's query (empty when it has none) into the input, then
    // ApplySearch(forceSelectFirst: true). Logs and does nothing when no panel is registered.
    static void ApplyDeepLinkSearch(const std::string& query);

    // The panel made in code under parent (the song list's canvas): the sliding panel with its
    // title, input, apply and cancel buttons, and the search button with its icon, wired to the
    // handlers. Starts hidden.
    static SongListSearch* Create(Engine::Transform* parent);

    void ShowSearchUI();
    void CloseSearchUI();
    void OnInputValidate();
    void ClearSearchInput();
    void ApplyAndClose();
    void ApplySearch(bool forceSelectFirst = false);
    void ResetSearch();
    // After the input was emptied while a search is in force: applies the empty query, so that
    // the list goes back to the normal sorted list. Enter and the cancel control call it.
    void ClearEmptiedSearch();
    // Called by the sorting rules at every rebuild: takes the input text as the query and the ids
    // of SearchingFacede::SearchChart(query), in its order; a failing search is logged, the query
    // dropped and the ids kept.
    void PrepareSearch();

    bool IsSearching() const;
    bool IsVisibleBySearch(const General::Catalogue::BeatmapObject& song) const;
    const std::string& Query() const { return query_; }
    const std::vector<std::string>& ChartList() const { return chartList_; }
    bool Locking() const { return locking_; }
    // The input text ("" without an input field).
    std::string InputText() const;
    void SetInputText(const std::string& text);

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildAnimators();
    void UpdateIcon(bool activated);

    std::string query_;
    bool locking_ = false;
    std::optional<Tweska::Core::VexInstantAnimator> showAnimator_;
    std::optional<Tweska::Core::VexInstantAnimator> hideAnimator_;
    std::vector<std::string> chartList_;
    // chartList_ for lookups by id.
    std::unordered_set<std::string> charts_;
};

} // namespace SongList
