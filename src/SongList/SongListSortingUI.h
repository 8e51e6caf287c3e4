// SongList::SongListSortingUI: the sort control of the song list — the mode button (Default …
// ByGrade, then Default again), the direction button, and the label; off while a search query is
// in force (the label then reads "SortMode.ByRelevance").
#pragma once

#include "engine/core/Component.h"
#include "src/SongList/SongListSorting.h"

#include <string>

namespace Engine {
class Label;
class Transform;
} // namespace Engine

namespace SongList {

class SongListSortingUI : public Engine::Behaviour {
public:
    static inline SongListSortingUI* Instance = nullptr;
    Engine::Label* Label = nullptr;
    // The arrow of the direction button: up when reversed, down when not.
    Engine::Transform* Arrow = nullptr;
    // Owned by the search panel: false while a query is applied.
    bool Enabled = true;

    // The label key of a mode: "SortMode." + its name.
    static std::string LabelKey(SongListSorting::SortMode mode);
    void UpdateUI();
    // The next mode, saved, the list re-sorted with the current song kept.
    void SwitchSortMode();
    // The other direction, saved, the list re-sorted.
    void ReverseSorting();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace SongList
