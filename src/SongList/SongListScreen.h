// SongList::SongListScreen: builds the song-selection screen of "MainScene" (the song list, its
// difficulty tabs, texts, jacket and buttons, and the chapter carousel) and opens it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Transform;
}

namespace SongList {

struct SongListScreen {
    // Object names of the screen's controls (the road test taps them by name).
    static constexpr const char* CanvasName = "SongListUI";
    static constexpr const char* ChapterCanvasName = "ChapterUI";
    static constexpr const char* BackButton = "BackButton";
    static constexpr const char* SettingsButton = "SettingsButton";
    static constexpr const char* ChaptersButton = "ChaptersButton";
    static constexpr const char* RandomButton = "RandomButton";
    static constexpr const char* SortModeButton = "SortModeButton";
    static constexpr const char* SortReverseButton = "SortReverseButton";
    static constexpr const char* RankingButton = "RankButton";

    // Puts the search and modifier panels on the screen being built (root: its canvas; body: the
    // part the view shows and hides). Empty: the screen has neither.
    static inline std::function<void(Engine::Transform& root, Engine::Transform& body)> AttachPanels;

    // Builds the screen, hidden, in the active scene when it is not there yet.
    static void Build();
    // Opens the song list on a chapter (none: the save's last chapter, else "All").
    static void Open(const std::optional<std::string>& chapterId);
};

} // namespace SongList
