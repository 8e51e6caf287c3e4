// SongList::SongListHooks: what the song-selection screen asks of the panels and services built
// elsewhere — the search panel, the modifier panel, the chart launcher and the cloud account.
// Every member may stay empty: no search, no forbidden modifiers, offline.
#pragma once

#include "src/GameLock/Texts/GameLockTexts.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/SongList/SongListSorting.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sonvare::Audio {
class JuceKSOSourcePlayer;
}

namespace SongList {

struct SongListHooks {
    using Chart = General::Catalogue::BeatmapObject::DifficultyObject;

    // The search in force: the panel's text and the chart ids it found, in result order. A blank
    // query means no search.
    using SearchState = SongListSorting::Search;
    // The search panel: copies its text into a search and runs it.
    std::function<SearchState()> PrepareSearch;
    // The search panel: clears the query (the list is rebuilt without it).
    std::function<void()> ResetSearch;
    // The search deep link: types the query into the panel and applies it.
    std::function<void(const std::string& query)> ApplySearchQuery;

    // The modifier panel: called on every applied selection with the selected chart.
    std::function<void(const Chart& chart)> SelectionChanged;
    // The modifier panel: the modifiers the selected chart forbids; empty when unset.
    std::function<std::vector<Modifiers::Modifier>()> ForbiddenModifiers;

    // The chart launcher: the play of chart, with the preview player handed over (or none), or
    // with the clip of an audio state.
    std::function<void(const Chart& chart, std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                       const std::optional<std::string>& audioState)>
        LaunchGameplay;
    // A chart started by its id from the chapter carousel: the play of chartId behind the loading
    // template, which stays stayDuration seconds once the play has loaded; the play returns to
    // previousScene. Empty: logged.
    std::function<void(const std::string& chartId, const std::string& previousScene,
                       const std::string& loadingTemplate, float stayDuration)>
        LaunchChartById;
    // Plays a sound effect on the music volume preset at its own volume. Empty: silent.
    std::function<void(const std::string& sound)> PlayMusicSound;
    // Shows the main menu again (the song list's back button).
    std::function<void()> ShowMainMenu;
    // The ranking of a chart.
    std::function<void(const std::string& chartId)> OpenRanking;
    // The settings screen on a page (empty: its default page).
    std::function<void(const std::string& pageId)> OpenSettings;
    // The cloud account can redeem plays (enabled and signed in). Empty: offline.
    std::function<bool()> CloudUsable;
    // The play-count redeem of chart with the usable account: the plays left, the player's
    // question, the payment of the chart's redeem pack and its purchase; true once bought, false
    // when the player gave up or has no plays left (it said so). Errors throw. Empty: refused.
    std::function<Engine::Task<bool>(const Chart& chart, Engine::CancellationToken token)> RedeemPlay;
    // Opens the character screen of a sweet-dream play; its start button calls start. Empty: the
    // play starts directly.
    std::function<void(std::function<void()> start)> ShowCharacterScreen;
    // Shows a message with one confirm button; the callback runs on confirmation. Empty: logged.
    std::function<void(const std::string& title, const std::string& content, std::function<void()> onConfirm)>
        ShowMessage;

    // The lock overlay's tap: the unlock conditions or the redeem of the group. Empty: a message
    // box of the requirement texts.
    std::function<void(std::shared_ptr<const GameLock::GameLockConfigGroup> config, const GameLock::GameLockContext& context)>
        ShowUnlockTip;
    // The reveal of a song that is open but not yet revealed. Empty: the song stays veiled.
    std::function<void(const General::Catalogue::BeatmapObject& song)> ShowSongReveal;

    static SongListHooks& Current();
};

} // namespace SongList
