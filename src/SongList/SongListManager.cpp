// The song-selection controller: chapter preferences, selection, start of play, and the refresher.
#include "src/SongList/SongListManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Format/I18nUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/SongList/SongDifficultyUtil.h"
#include "src/SongList/SongListSelection.h"
#include "src/SongList/SongListSortingUI.h"
#include "src/SongList/SongListView.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/EaseUtils.h"
#include "src/Util/GameRules/DovezevureUtils.h"
#include "src/Util/GameRules/GradeIconUtils.h"
#include "src/Util/GameRules/ModifierUtils.h"
#include "src/Util/SystemUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace SongList {

using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;

// The hooks live in a function-local static, so they are built on the first call and the same
// object is returned from then on. Each hook may be left empty, so callers here test it before the
// call.
SongListHooks& SongListHooks::Current() {
    static SongListHooks hooks;
    return hooks;
}

namespace {

// A null group means there is no requirement, so it counts as met. The lock checks below can
// therefore pass a song's or a chart's UnlockConfig without a null test of their own.
bool Met(const std::shared_ptr<GameLock::GameLockConfigGroup>& group) {
    return !group || group->IsMeetRequirement(false);
}

void SetText(Engine::Label* label, const std::string& text) {
    if (label)
        label->SetText(text);
}

void SetShown(Engine::GameObject* go, bool shown) {
    if (go)
        go->SetActive(shown);
}

} // namespace

void SongListManager::Awake() {
    Instance = this;
}

// Drives the count-up that ShowBestRecord starts. Elapsed is capped at CountUpSeconds, so the last
// frame computes full progress however long it took, and Running is cleared after that frame's
// values have been written.
void SongListManager::Update() {
    if (!countUp_.Running)
        return;
    countUp_.Elapsed = std::min(CountUpSeconds, countUp_.Elapsed + Engine::Time::DeltaTime());
    const float p = Util::EaseUtils::GetEasedProgress(countUp_.Elapsed / CountUpSeconds, Util::EaseUtils::EaseType::In,
                                                      Util::EaseUtils::EasePress::Quad);
    // The step is rounded, not cut off, and works in both directions. At p = 0.25, going from
    // 1000000 to 900000 shows 975000, and going from 0 to 1000000 shows 250000.
    SetBestScoreAniHelper(countUp_.FromScore +
                          static_cast<std::int64_t>(std::llround(static_cast<double>(countUp_.ToScore - countUp_.FromScore) * p)));
    SetBestAccAniHelper(countUp_.FromAcc + (countUp_.ToAcc - countUp_.FromAcc) * p);
    countUp_.Running = countUp_.Elapsed < CountUpSeconds;
}

void SongListManager::OnDestroy() {
    // A newer manager may already have taken Instance in its Awake, so it is cleared only when it
    // still points to this one.
    if (Instance == this)
        Instance = nullptr;
}

// The preference is found again by index on each call, because the player file and its vector can
// change in between. The result points into that vector, so don't keep it across an insertion. It
// is null without a player file, or when the index is -1 or past the end.
Model::ChapterSelectPreference* SongListManager::CurrentChapterPreference() {
    auto save = PlayerFile::PlayerFile::Instance();
    if (!save || preferenceIndex_ < 0 ||
        preferenceIndex_ >= static_cast<int>(save->ChapterSelectPreferences.size()))
        return nullptr;
    return &save->ChapterSelectPreferences[static_cast<std::size_t>(preferenceIndex_)];
}

// The value is remembered even when there is no view, because the next count-up starts from it.
// BestScore is padded to seven digits while APScore is not: 5320 gives "0005320" and "5320".
void SongListManager::SetBestScoreAniHelper(std::int64_t value) {
    displayScore_ = value;
    auto* view = SongListView::Instance;
    if (!view)
        return;
    SetText(view->BestScore, fmt::format("{:07}", value));
    SetText(view->APScore, fmt::format("{}", value));
}

void SongListManager::SetBestAccAniHelper(float value) {
    displayAcc_ = value;
    if (auto* view = SongListView::Instance)
        SetText(view->BestAccuracy, Format::I18nUtils::ToPercentString(value));
}

// Both limits are inclusive: 4 gives Drizzle, 8 gives Sprinkle, and 8.1 gives Cloudburst.
// LoadChapter uses this to pick a starting difficulty for a chapter that has no preference yet.
std::string SongListManager::DifficultyForReality(double reality) {
    if (reality <= 4)
        return "Drizzle";
    if (reality <= 8)
        return "Sprinkle";
    return "Cloudburst"; // also a value that is not a number
}

// Matches exact names, and a difficulty it does not know gets 0.3, the same as Sprinkle.
float SongListManager::RainIntensityOf(const std::string& difficulty) {
    if (difficulty == "Drizzle")
        return 0.1f;
    if (difficulty == "Sprinkle")
        return 0.3f;
    if (difficulty == "Cloudburst")
        return 0.5f;
    if (difficulty == "Clear")
        return 0.02f;
    if (difficulty == "Special")
        return 0.4f;
    return 0.3f;
}

void SongListManager::SetRainIntensity() {
    if (auto* view = SongListView::Instance)
        view->RainIntensity = RainIntensityOf(CurrentDifficulty);
}

// Switches the screen to a chapter and restores the player's last place in it. The preference must
// be found before ApplySongList runs, since that reads the sort mode and CurrentDifficulty, and
// the rows must exist before a song can be looked up and selected.
void SongListManager::LoadChapter(std::shared_ptr<Chapter> chapter) {
    if (!chapter)
        return;
    CurrentChapter = chapter;
    if (auto* view = SongListView::Instance)
        view->RefreshChapterTitle();
    // With no current song, the first UpdateSelection of the new chapter can't be taken for a
    // repeated choice, which would start the play.
    CurrentSong.reset();
    CurrentChapterID = chapter->ChapterID;

    auto save = PlayerFile::PlayerFile::Instance();
    std::string restore;
    // Without a player file the index stays -1: CurrentChapterPreference then returns null,
    // CurrentDifficulty keeps its earlier value and nothing is restored.
    preferenceIndex_ = -1;
    if (save) {
        auto& prefs = save->ChapterSelectPreferences;
        for (std::size_t i = 0; i < prefs.size(); ++i)
            if (prefs[i].ChapterID.value_or("") == CurrentChapterID) {
                preferenceIndex_ = static_cast<int>(i);
                break;
            }
        if (preferenceIndex_ >= 0) {
            const auto& pref = prefs[static_cast<std::size_t>(preferenceIndex_)];
            CurrentDifficulty = pref.LastSelectDifficulty.value_or("Drizzle");
            restore = pref.LastSelectSongID.value_or("");
        } else {
            // First visit to this chapter: a preference is appended and saved at once, with the
            // difficulty taken from the player's reality. The song ID is left empty, so the first
            // row is chosen below.
            Model::ChapterSelectPreference pref;
            pref.ChapterID = CurrentChapterID;
            pref.LastSelectSongID = "";
            pref.LastSelectDifficulty = DifficultyForReality(PlayerFile::PlayerFile::GetCurrentReality());
            prefs.push_back(pref);
            preferenceIndex_ = static_cast<int>(prefs.size()) - 1;
            CurrentDifficulty = *pref.LastSelectDifficulty;
            PlayerFile::PlayerFile::Save();
        }
    }

    ApplySongList();
    // A search left over from before may filter out the whole chapter. It is reset and the rows
    // are built a second time. If the list is still empty, the selection below is skipped.
    if (ListView && ListView->Items().empty() && SongListHooks::Current().ResetSearch) {
        SongListHooks::Current().ResetSearch();
        ApplySongList();
    }
    if (auto* sorting = SongListSortingUI::Instance)
        sorting->UpdateUI();
    int row = 0;
    if (ListView && !restore.empty()) {
        row = ListView->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            const auto* data = item.Get<SongListData>();
            return data && data->Info && data->Info->SongID == restore;
        });
        // A remembered song that is no longer among the rows gives -1, which becomes row 0.
        row = std::max(row, 0);
    }
    if (ListView && !ListView->Items().empty())
        ListView->Select(row, false);
    SlideToCurrentSong(true);
    SetRainIntensity();
    PlatformControl::WindowTitleManager::Instance().SetTitleState(PlatformControl::WindowTitleState::SongListLoaded);
}

// Tells UpdateSelection whether a change of difficulty can reorder the rows. Without a preference
// the answer is true, which costs a rebuild but can't leave an outdated order. The cast is needed
// because the lookup is not const; the preference is just read here.
bool SongListManager::IsDifficultyDependentSort() const {
    auto* pref = const_cast<SongListManager*>(this)->CurrentChapterPreference();
    if (!pref)
        return true;
    using Mode = SongListSorting::SortMode;
    const auto mode = static_cast<Mode>(pref->SongListSorting);
    return mode != Mode::ByTitle && mode != Mode::ByComposer;
}

// Rebuilds the rows from the chapter, the search and the sort settings. It does not restore a
// selection, so callers select a row afterwards. The list is cleared before the chapter test, so
// having no chapter leaves it empty.
void SongListManager::ApplySongList() {
    if (!ListView)
        return;
    ListView->Clear();
    if (!CurrentChapter)
        return;
    SongListHooks::SearchState search;
    if (SongListHooks::Current().PrepareSearch)
        search = SongListHooks::Current().PrepareSearch();
    auto* pref = CurrentChapterPreference();
    SongListSorting::Request request;
    // The request points at the chapter's own songs, so CurrentChapter has to stay in place until
    // the rows have been built.
    request.Songs = &CurrentChapter->Songs;
    request.Difficulty = CurrentDifficulty;
    if (pref) {
        request.Mode = static_cast<SongListSorting::SortMode>(pref->SongListSorting);
        request.Reverse = pref->ReverseSongListSorting;
    }
    const auto& gameplay = Configurations::VexCfg::Config().GameplaySetting;
    request.NonexistentPriority = gameplay.NonexistentDifficultyEntryPriority;
    request.SortingLocale = gameplay.SongListSortingLocale;
    for (auto& row : SongListSorting::ApplySongListRows(request, search))
        ListView->Add(std::move(row));
}

// Rebuilds the rows and selects the same song again, matched by its Info pointer since its index
// may have moved. If the song has dropped out of the list, the index passed on is -1 and the slide
// does nothing when no row is selected.
void SongListManager::ApplySortingAndSelect() {
    const auto remembered = CurrentSong;
    ApplySongList();
    int index = -1;
    if (remembered && ListView)
        index = ListView->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            const auto* data = item.Get<SongListData>();
            return data && data->Info == remembered->Info;
        });
    if (ListView)
        ListView->Select(index, true);
    SlideToCurrentSong(false);
}

bool SongListManager::IsPossibleSelect(const SongListData& row, const Chart& level) {
    return std::any_of(row.Levels.begin(), row.Levels.end(),
                       [&](const Chart& c) { return c.BeatmapID == level.BeatmapID; });
}

// A chart gets no tab if it is to be hidden until unlocked and its lock is unmet, or if its
// difficulty is not a general one. The jump button is added when no Clear tab was made. A Clear
// chart that was skipped doesn't count, so the button still appears then.
void SongListManager::UpdateDifficultyList(const SongListData& row) {
    if (!DifficultyListView)
        return;
    DifficultyListView->Clear();
    bool clear = false;
    for (const Chart& chart : row.Levels) {
        if (chart.HideBeforeUnlock && !Met(chart.UnlockConfig))
            continue;
        if (!SongListSelection::IsGeneralDifficulty(chart.Difficulty))
            continue;
        clear = clear || chart.Difficulty == "Clear";
        DifficultyListView->Add(DifficultyTabData{chart.Difficulty, false});
    }
    if (!clear)
        DifficultyListView->Add(DifficultyTabData{std::nullopt, true});
}

namespace {
int TabIndexOf(Tweska::Core::VexListView* tabs, const std::string& difficulty) {
    if (!tabs)
        return -1;
    // The jump button carries no difficulty, so it can never match. The result is -1 when the
    // difficulty has no tab.
    return tabs->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
        const auto* tab = item.Get<DifficultyTabData>();
        return tab && tab->Difficulty && *tab->Difficulty == difficulty;
    });
}
} // namespace

void SongListManager::UpdateSelection(std::shared_ptr<const BeatmapObject> song, const Chart& level) {
    UpdateSelection(SongListData::FromBeatmapObjectAllLevels(std::move(song)), level);
}

// Applies a choice of song and chart to the whole screen: tabs, illustration, preview, texts, lock
// panel and best record. Parts whose source has not changed are left alone. Choosing the current
// song at the current difficulty once more is the command to play it.
void SongListManager::UpdateSelection(const SongListData& row, const Chart& level) {
    if (!row.Info)
        return;
    const BeatmapObject& song = *row.Info;
    if (CurrentSong && CurrentSong->Info == row.Info && CurrentDifficulty == level.Difficulty) {
        StartPlay();
        return;
    }
    auto* view = SongListView::Instance;
    CurrentSongRevealed = !song.HideBeforeReveal || PlayerFile::PlayerFile::IsSongRevealed(song.SongID);
    // The real URI is worked out even for a hidden song, because it is what lastIllustrationUri_
    // is compared with. The secret picture is substituted later, just for loading.
    const std::string uri =
        General::Catalogue::ChartIllustrationExtension::GetIllustration(level.MetaData, song.SongID, level, true);
    // A locked song still shows its details unless HideInfoBeforeUnlock is set. A song that is not
    // yet revealed is hidden whatever its lock says.
    const bool hidden = (!Met(song.UnlockConfig) && song.HideInfoBeforeUnlock) || !CurrentSongRevealed;

    // Runs for a new song, and also when two charts of the same song have different illustrations.
    if (!CurrentSong || CurrentSong->Info != row.Info || uri != lastIllustrationUri_) {
        CurrentSong = row;
        UpdateDifficultyList(row);
        const int tab = TabIndexOf(DifficultyListView, level.Difficulty);
        if (DifficultyListView)
            DifficultyListView->Select(tab, true);
        if (DifficultyListView && tab < 0) {
            // The chart got no tab: the row's first chart that has one, else the song's own
            // charts; nothing when the song has no chart with a tab (never a loop).
            CurrentSong.reset();
            // The chart is in this row but has no tab, so another chart of the song is tried. The
            // BeatmapID test keeps the same chart from being tried again. With no fallback,
            // CurrentSong stays empty and no selection is applied.
            if (IsPossibleSelect(row, level)) {
                if (const Chart* fallback = SongListSelection::FallbackChart(song);
                    fallback && fallback->BeatmapID != level.BeatmapID)
                    UpdateSelection(row, *fallback);
            } else {
                UpdateSelection(SongListData::FromBeatmapObjectAllLevels(row.Info), level);
            }
            return;
        }
        // Stored before loading, so a picture that fails to load is logged once and not tried
        // again while the same song and URI stay selected.
        lastIllustrationUri_ = uri;
        if (view) {
            const std::string shown = hidden ? view->SecretIllustrationUri : uri;
            try {
                auto illustration = General::ResUtils::LoadVeximg(shown);
                // One picture serves as both illustration and background unless the chart has
                // square artwork, in which case the background is loaded from IllustrationUri. A
                // hidden song uses the secret picture for both, so the background doesn't give it
                // away.
                auto background = hidden || level.MetaData.SquareArtworkUri.empty()
                                      ? illustration
                                      : General::ResUtils::LoadVeximg(level.MetaData.IllustrationUri);
                view->ChangeIllustration(illustration, background);
            } catch (const std::exception& e) {
                Engine::Log::Error("Illustration {} not loaded: {}", shown, e.what());
            }
            SetText(view->FromText, Format::I18nUtils::Localize(song.SideNote));
        }
    }

    // Charts that share a recording let the preview play on when the player switches between them.
    // ReapplySelection clears CurrentPlayingClipUri to force a new start.
    if (view && view->CurrentPlayingClipUri != level.MetaData.AudioUri) {
        const std::string bgm = level.MetaData.AudioUri;
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        // The full song is allowed when the song asks for it or when the player has a record on at
        // least one of its charts, not necessarily the selected one.
        const bool playFullSong =
            song.DecodeFullSongWhenever ||
            std::any_of(song.Levels.begin(), song.Levels.end(),
                        [&](const Chart& c) { return scores && scores->HasRecord(c.BeatmapID); });
        view->SetBGM(hidden && !view->SecretClipUri.empty() ? view->SecretClipUri : bgm, playFullSong);
        // Compared against the chart's own song even when the secret clip plays.
        view->CurrentPlayingClipUri = bgm;
    }

    // CurrentDifficulty has to change first: the row refresh, the rain and the new sort all read
    // it. The rows are sorted again just for modes in which the difficulty affects the order.
    if (CurrentDifficulty != level.Difficulty) {
        CurrentDifficulty = level.Difficulty;
        if (DifficultyListView)
            DifficultyListView->Select(TabIndexOf(DifficultyListView, CurrentDifficulty), true);
        if (ListView)
            ListView->RefreshItemAppearance();
        SetRainIntensity();
        if (IsDifficultyDependentSort())
            ApplySortingAndSelect();
    }

    if (view) {
        SetShown(view->APScore ? view->APScore->GetGameObject() : nullptr, false);
        // The song's lock comes before the chart's. While the song's requirement is unmet the
        // panel shows that one, and once it is met the panel moves on to the chart's.
        view->UnlockPanel.Config = Met(song.UnlockConfig) ? level.UnlockConfig : song.UnlockConfig;
        view->UnlockPanel.Context = {GameLock::GameLockContext::SourceType::Chart, level};
        view->UnlockPanel.RefreshVisibility();
        if (hidden) {
            SetText(view->Title, "??????????");
            SetText(view->Composer, "?????");
            // The literal is split after the first \xB7 because a hex escape takes in every hex
            // digit that follows, and the B of BPM would be one.
            SetText(view->Detail, "\xC2\xB7" "BPM\xC2\xB7 ?   \xC2\xB7\xE6\x97\xB6\xE9\x95\xBF\xC2\xB7 ?:??");
        } else {
            SetText(view->Title, SongTitleUtil::GetSongTitle(level.MetaData));
            SetText(view->Composer, BeatmapUtils::GetComposer(level));
            SetText(view->Detail, SongDifficultyUtil::GetFullSongDifficultyText(level, false));
        }
    }

    CurrentChart = level;
    if (SongListHooks::Current().SelectionChanged)
        SongListHooks::Current().SelectionChanged(level);
    // Either lock is enough to block the play. This must be set before ShowBestRecord, which reads
    // it to choose between a score, the unplayed text and the locked text.
    CurrentSongLocked = !(Met(song.UnlockConfig) && Met(level.UnlockConfig));
    if (view)
        SetShown(view->OldMark, false);
    ShowBestRecord(level);
    SavePreference();
    onSelectionApplied_.Invoke();
}

// Shows one of three states: the record, "unplayed" for an open song without one, or "locked" for
// a song that is locked or not yet revealed. The rank button is decided separately, from the
// stored scores.
void SongListManager::ShowBestRecord(const Chart& level) {
    auto* view = SongListView::Instance;
    if (!view)
        return;
    const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
    const auto record = scores ? scores->GetRecord(level.BeatmapID) : nullptr;
    auto* grade = view->Grade;
    if (!CurrentSongLocked && CurrentSongRevealed && record) {
        // The mark is for V2 records below 1005000: a best score of 1004999 shows it, 1005000 does
        // not.
        SetShown(view->OldMark, record->Version == Model::ScoreVersion::V2 && record->BestScore < 1005000);
        if (grade) {
            try {
                grade->SetSprite(Util::GameRules::GradeIconUtils::GetLevelIcon(record->BestLevel, record->AchievedStatus));
                grade->GetGameObject()->SetActive(true);
            } catch (const std::exception& e) {
                Engine::Log::Error("Grade icon not shown: {}", e.what());
            }
        }
        // Count up from the shown values over 0.25 s.
        countUp_ = {displayScore_, record->BestScore, displayAcc_, static_cast<float>(record->BestAccuracy), 0, true};
        const auto& st = record->AchievedStatus;
        const bool ap = std::find(st.begin(), st.end(), Model::SummaryStatus::AllPerfect) != st.end() ||
                        std::find(st.begin(), st.end(), Model::SummaryStatus::RhythmOfRain) != st.end();
        SetShown(view->APScore ? view->APScore->GetGameObject() : nullptr, ap);
    } else if (!CurrentSongLocked && CurrentSongRevealed) {
        // The count-up must stop here, or the next Update would write a number over this text.
        countUp_.Running = false;
        SetText(view->BestScore, Translation::Lang::Get("Song.UnPlayed"));
        SetText(view->BestAccuracy, Format::I18nUtils::ToPercentString(0.0f));
        SetShown(grade ? grade->GetGameObject() : nullptr, false);
    } else {
        countUp_.Running = false;
        SetText(view->BestScore, Translation::Lang::Get("Song.Locked"));
        SetText(view->BestAccuracy, "");
        SetShown(grade ? grade->GetGameObject() : nullptr, false);
    }
    bool ranked = false;
    try {
        // Asks for a single row, since all that matters is whether a score exists. If the read
        // fails, ranked stays false and the button is hidden.
        ranked = !Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(level.BeatmapID, 0, 1).empty();
    } catch (const std::exception& e) {
        Engine::Log::Warning("Scores of {} not read: {}", level.BeatmapID, e.what());
    }
    SetShown(view->RankButton, ranked);
}

// Runs at the end of each applied selection and writes the player file, so the next LoadChapter of
// this chapter finds the song and difficulty again.
void SongListManager::SavePreference() {
    auto* pref = CurrentChapterPreference();
    if (!pref || !CurrentSong || !CurrentSong->Info)
        return;
    pref->LastSelectDifficulty = CurrentDifficulty;
    pref->LastSelectSongID = CurrentSong->Info->SongID;
    PlayerFile::PlayerFile::Save();
}

void SongListManager::SlideToSong(int index, bool withoutTransition) {
    if (!ListView || index < 0)
        return;
    // The target lies two start paddings and one spacing before the row. With a row at 500, a
    // padding of 20 and a spacing of 10, the list slides to 450.
    ListView->SlideTo(ListView->GetItemPosition(index) - 2 * ListView->StartPadding() - ListView->Spacing(),
                      withoutTransition, false);
}

void SongListManager::SlideToCurrentSong(bool withoutTransition) {
    if (ListView)
        SlideToSong(ListView->SelectedIndex(), withoutTransition);
}

// ---- start of play ----

void SongListManager::StartPlay() {
    // The checks run in a fixed order: lock, reveal, character screen, launch. A locked song shows
    // its unlock tip even if it is also unrevealed, and neither of the first two cases goes on to
    // a play.
    auto* view = SongListView::Instance;
    if (CurrentSongLocked) {
        if (view)
            view->UnlockPanel.ShowUnlockTip();
        return;
    }
    if (!CurrentSongRevealed) {
        if (const auto& reveal = SongListHooks::Current().ShowSongReveal; reveal && CurrentSong && CurrentSong->Info) {
            reveal(*CurrentSong->Info);
            return;
        }
        Engine::Log::Info("Song {} is not revealed yet", CurrentSong && CurrentSong->Info ? CurrentSong->Info->SongID : "");
        return;
    }
    if (SweetDreamAllowed()) {
        // The character screen comes first; its start button launches the play.
        if (const auto& show = SongListHooks::Current().ShowCharacterScreen) {
            show([this] { LaunchPlayByCurrentSongList(); });
            return;
        }
        Engine::Log::Info("SweetDream is on: no character screen, the play starts");
    }
    LaunchPlayByCurrentSongList();
}

// True when the modifier is on and not in the forbidden list. Without a ForbiddenModifiers hook
// nothing is forbidden.
bool SongListManager::SweetDreamAllowed() {
    if (!Modifiers::ModifierManager::IsOn(Modifiers::Modifier::SweetDream))
        return false;
    const auto& forbidden = SongListHooks::Current().ForbiddenModifiers;
    if (!forbidden)
        return true;
    const auto list = forbidden();
    return std::find(list.begin(), list.end(), Modifiers::Modifier::SweetDream) == list.end();
}

// Starts the selected chart inside the startPlay_ guard. A special entry goes first, then a chart
// that needs no redeeming launches directly, and one that does is launched from a coroutine after
// the redeem. Exceptions thrown inside Run end up in the log.
void SongListManager::LaunchPlayByCurrentSongList() {
    try {
        startPlay_.Run([this] {
            if (SpecialSongEntry())
                return;
            if (!CurrentSong)
                throw std::runtime_error("no song selected");
            const auto it = std::find_if(CurrentSong->Levels.begin(), CurrentSong->Levels.end(),
                                         [&](const Chart& c) { return c.Difficulty == CurrentDifficulty; });
            if (it == CurrentSong->Levels.end())
                throw std::runtime_error("the selected song has no chart of " + CurrentDifficulty);
            // Copied, because the redeem may take a while and the player can select another song
            // in the meantime.
            const Chart level = *it;
            if (!level.IsPlayCountNeedRedeem) {
                // Must be set before PreLoadChart, which reads it to decide whether the preview's
                // player is handed over to the play.
                if (auto* view = SongListView::Instance)
                    view->DisableKsoDisposing = true;
                PreLoadChart(level, true, std::nullopt);
                return;
            }
            // The gate answers later; the guard stays set until it has.
            [](Engine::Ref<SongListManager> self, Chart level) -> Engine::Task<> {
                // The manager and the chart arrive as parameters, not captures: a coroutine keeps
                // its parameters in its own frame, while captures would go away with the temporary
                // lambda.
                Engine::CancellationTokenSource source;
                bool redeemed = false;
                try {
                    auto* manager = self.Get();
                    if (!manager)
                        co_return;
                    redeemed = co_await manager->RedeemPlayCount(level, source.Token());
                } catch (const std::exception& e) {
                    Engine::Log::Error("Play not started: {}", e.what());
                }
                // Looked up again because the manager may have been destroyed during the wait.
                auto* manager = self.Get();
                if (!manager)
                    co_return;
                if (!redeemed) {
                    // A refused or failed redeem clears the guard by hand, since Run has already
                    // returned by now. Otherwise the player could not start again.
                    manager->startPlay_.Reset();
                    co_return;
                }
                if (auto* view = SongListView::Instance)
                    view->DisableKsoDisposing = true;
                try {
                    manager->PreLoadChart(level, true, std::nullopt);
                } catch (const std::exception& e) {
                    manager->startPlay_.Reset();
                    Engine::Log::Error("Play not started: {}", e.what());
                }
            }(Engine::Ref<SongListManager>(this), level).Forget();
        });
    } catch (const StartRefused&) {
        // The guard is clear again: the player may retry.
    } catch (const std::exception& e) {
        Engine::Log::Error("Play not started: {}", e.what());
    }
}

// Resolves to true when the play may start: at once for a chart that needs no redeeming, or after
// a successful purchase. Refusals and errors resolve to false, with the loading panel taken down
// again.
Engine::Task<bool> SongListManager::RedeemPlayCount(Chart level, Engine::CancellationToken token) {
    if (!level.IsPlayCountNeedRedeem)
        co_return true;
    const auto& hooks = SongListHooks::Current();
    if (!hooks.CloudUsable || !hooks.CloudUsable() || !hooks.RedeemPlay) {
        auto openAccount = [] {
            if (SongListHooks::Current().OpenSettings)
                SongListHooks::Current().OpenSettings("User");
        };
        if (hooks.ShowMessage)
            hooks.ShowMessage(Translation::Lang::Get("nouns.general.info"), Translation::Lang::Get("song.redeem.offline"), openAccount);
        else
            Engine::Log::Info("{}", Translation::Lang::Get("song.redeem.offline"));
        co_return false;
    }
    // The view is fetched on each call, since it may have changed or gone while the purchase was
    // awaited.
    auto loading = [](bool shown) {
        if (auto* view = SongListView::Instance)
            SetShown(view->LoadingPanel, shown);
    };
    loading(true);
    std::string error;
    try {
        const bool bought = co_await hooks.RedeemPlay(level, token);
        if (!bought) {
            loading(false);
            co_return false;
        }
        // A paid play starts with the PossibleRetry modifiers switched off. SetCache comes after
        // the loop, so it sees the final state.
        for (const auto modifier : Util::GameRules::ModifierUtils::PossibleRetry)
            Modifiers::ModifierManager::Set(modifier, false);
        Modifiers::ModifierManager::SetCache();
        Engine::Log::Info("A play of {} redeemed", level.BeatmapID);
        co_return true;
    } catch (const std::exception& e) {
        error = Util::ExceptionUtil::DumpAllMessages(e);
    }
    loading(false);
    Engine::Log::Error("The play-count redeem of {} failed: {}", level.BeatmapID, error);
    if (hooks.ShowMessage)
        hooks.ShowMessage(Translation::Lang::Get("nouns.general.info"),
                          Translation::Lang::Get("web.common.error.tip", "error", error), {});
    co_return false;
}

// Plays a given chart, which need not belong to the selected song. The preview's player is kept
// for the play if the chart is in the current row and no audio state was asked for; an empty
// string counts as none.
void SongListManager::LaunchPlay(const Chart& chart, const std::optional<std::string>& audioState) {
    try {
        startPlay_.Run([&] {
            const bool isCurrentSong = CurrentSong && IsPossibleSelect(*CurrentSong, chart);
            if (auto* view = SongListView::Instance)
                view->DisableKsoDisposing = isCurrentSong && (!audioState || audioState->empty());
            PreLoadChart(chart, isCurrentSong, audioState);
        });
    } catch (const std::exception& e) {
        Engine::Log::Error("Play not started: {}", e.what());
    }
}

// Returns true when it has launched a story chart itself, so the caller must stop there, and false
// when the normal start should go on.
bool SongListManager::SpecialSongEntry() {
    if (!CurrentSong || !CurrentSong->Info)
        return false;
    using Util::GameRules::DovezevureUtils;
    // The side story's song: while its anomaly version may be entered, the start plays its story
    // chart of the selected difficulty (with the recording the song's audio chooses then).
    if (CurrentSong->Info->SongID == DovezevureUtils::SongId && DovezevureUtils::CanCurrentStateEnterAnomalyVer(false)) {
        Engine::Log::Info("触发支线一表魔王异象谱");
        // With Cloudburst selected, the chart looked for is "Cloudburst_Story".
        const std::string story = CurrentDifficulty + "_Story";
        // The song's catalogue entry, its story charts included.
        const auto& levels = CurrentSong->Info->Levels;
        const auto it = std::find_if(levels.begin(), levels.end(), [&](const Chart& c) { return c.Difficulty == story; });
        if (it == levels.end())
            throw std::runtime_error("the side story's song has no chart of " + story);
        // With the flag off, PreLoadChart hands over no player, so the story chart doesn't take on
        // the recording of the preview.
        if (auto* view = SongListView::Instance)
            view->DisableKsoDisposing = false;
        PreLoadChart(*it, true, std::nullopt);
        return true;
    }
    // The other story-bound entries need story episodes and marks this screen does not route yet.
    return false;
}

// Last step of every start. For the current song without a requested audio state it can pass on
// the preview's player and the state it was chosen in; otherwise the launcher gets no player, just
// the requested state. A missing launcher throws, and the callers log it.
void SongListManager::PreLoadChart(const Chart& level, bool isCurrentSong,
                                   const std::optional<std::string>& audioState) {
    auto& launch = SongListHooks::Current().LaunchGameplay;
    if (!launch)
        throw std::runtime_error("no chart launcher");
    auto* view = SongListView::Instance;
    if ((!audioState || audioState->empty()) && isCurrentSong) {
        std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player;
        std::optional<std::string> previewState;
        if (view && view->DisableKsoDisposing) {
            player = view->Preview().HandOver();
            // The play keeps the state its handed-over recording was chosen in, not the one the
            // selector would choose now (a modifier may have changed since the preview began).
            if (player && !view->PreviewAudioState.empty())
                previewState = view->PreviewAudioState;
        }
        launch(level, std::move(player), previewState);
    } else {
        launch(level, nullptr, audioState);
    }
}

// ---- refresher ----

void SongListRefresher::Awake() {
    Instance = this;
    // The subscription is kept so that OnDestroy can remove it; otherwise a replaced player file
    // would call into a destroyed object.
    replaced_ = PlayerFile::PlayerFile::OnPlayerFileReplaced().Subscribe([this] { RefreshSongListUIImmediate(); });
}

void SongListRefresher::OnDestroy() {
    PlayerFile::PlayerFile::OnPlayerFileReplaced().Unsubscribe(replaced_);
    if (Instance == this)
        Instance = nullptr;
}


void SongListRefresher::RefreshSongListUIImmediate() {
    if (SongListView::Instance && SongListView::Instance->IsInSongList)
        FullRefreshSongListUI();
}

// Applies the current selection again from scratch, as if the song had just been chosen.
void SongListRefresher::ReapplySelection() {
    auto* manager = SongListManager::Instance;
    if (!manager || !manager->CurrentSong)
        return;
    // A copy is needed: UpdateSelection takes the row by reference, and CurrentSong is emptied on
    // the next line. Emptying it makes the call reload the tabs and illustration instead of
    // starting the play.
    const SongListData row = *manager->CurrentSong;
    manager->CurrentSong.reset();
    if (SongListView::Instance)
        SongListView::Instance->CurrentPlayingClipUri.clear();
    manager->UpdateSelection(row, manager->CurrentChart);
}

} // namespace SongList
