// The song list's sort control.
#include "src/SongList/SongListSortingUI.h"

#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/SongList/SongListManager.h"
#include "src/Translation/LanguageManager.h"

namespace SongList {

using Mode = SongListSorting::SortMode;

void SongListSortingUI::Awake() {
    Instance = this;
}

void SongListSortingUI::OnDestroy() {
    // If another control has taken over Instance in the meantime, destroying this one must not
    // clear it.
    if (Instance == this)
        Instance = nullptr;
}

std::string SongListSortingUI::LabelKey(Mode mode) {
    switch (mode) {
    case Mode::Default: return "SortMode.Default";
    case Mode::ByTitle: return "SortMode.ByTitle";
    case Mode::ByComposer: return "SortMode.ByComposer";
    case Mode::ByDifficulty: return "SortMode.ByDifficulty";
    case Mode::ByScore: return "SortMode.ByScore";
    case Mode::ByAcc: return "SortMode.ByAcc";
    case Mode::ByGrade: return "SortMode.ByGrade";
    // There is no default label, so Last and any out-of-range number cast from the saved
    // preference both end at the return below.
    case Mode::Last: break;
    }
    return "SortMode.Last";
}

namespace {
Model::ChapterSelectPreference* Preference() {
    // Null means there is no manager or no current chapter preference; callers then do nothing.
    return SongListManager::Instance ? SongListManager::Instance->CurrentChapterPreference() : nullptr;
}
} // namespace

void SongListSortingUI::UpdateUI() {
    // While disabled, only the label changes; the arrow keeps its last angle, and the saved mode
    // returns to the label on the next enabled update.
    if (!Enabled) {
        if (Label)
            Label->SetText(Translation::Lang::Get("SortMode.ByRelevance"));
        return;
    }
    const auto* pref = Preference();
    if (!pref)
        return;
    if (Arrow)
        Arrow->SetLocalEulerAngles({0, 0, pref->ReverseSongListSorting ? 0.0f : 180.0f});
    if (Label)
        Label->SetText(Translation::Lang::Get(LabelKey(static_cast<Mode>(pref->SongListSorting))));
}

void SongListSortingUI::SwitchSortMode() {
    auto* pref = Preference();
    // A non-null preference also proves that SongListManager::Instance exists, which the last call
    // of this method relies on.
    if (!Enabled || !pref)
        return;
    // The preference is changed first, so the save, the label and the re-sort that follow all come
    // after the new mode is in place.
    pref->SongListSorting = static_cast<std::int32_t>(SongListSorting::Next(static_cast<Mode>(pref->SongListSorting)));
    PlayerFile::PlayerFile::Save();
    UpdateUI();
    SongListManager::Instance->ApplySortingAndSelect();
}

void SongListSortingUI::ReverseSorting() {
    auto* pref = Preference();
    // While a query is in force the stored direction must not change, since search results ignore
    // it.
    if (!Enabled || !pref)
        return;
    pref->ReverseSongListSorting = !pref->ReverseSongListSorting;
    UpdateUI();
    PlayerFile::PlayerFile::Save();
    SongListManager::Instance->ApplySortingAndSelect();
}

} // namespace SongList
