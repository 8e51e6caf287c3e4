// The search panel's tests: the content pack's catalogue and index, and a small song list that
// stands where the song-selection screen's list will be — its rebuild asks the panel, keeps the
// songs the search shows (in the order of their first matching chart while a query is in force)
// and records what the panel asks of it.
#pragma once

#include "engine/content/Resources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/Searching/Indexing/SearchingFacede.h"
#include "src/SongList/Search/SongListSearch.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SearchPanelTest {

inline std::filesystem::path BuildContent() {
    return ORVANE_BUILD_CONTENT_DIR;
}

inline void UsePackCatalogueAndIndex() {
    Engine::Resources::SetRoot(BuildContent());
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        manager.Initialize(Translation::LanguageType::English);
    }
    manager.SetLanguage(Translation::LanguageType::English);
    General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(BuildContent() / "Catalogue" / "Chapters.json")));
    const std::string database = (BuildContent() / "Storage" / "chart_documents_indexing.db").string();
    Searching::SearchingFacede::ResetService(
        [database] { return std::make_unique<Searching::SongsSearchingService>(database, "en"); });
}

struct FakeSongList {
    using Song = std::shared_ptr<const General::Catalogue::BeatmapObject>;
    std::vector<Song> rows;
    Song current;
    bool inSongList = true;
    bool sortingEnabled = true;
    std::vector<std::string> calls;

    void Wire(SongList::SongListSearch& panel) {
        auto& s = panel.Seams;
        s.CurrentSong = [this] { return current; };
        s.ApplySongList = [this, &panel] { Rebuild(panel); };
        s.RowCount = [this] { return static_cast<int>(rows.size()); };
        s.IndexOfSong = [this](const General::Catalogue::BeatmapObject& song) {
            const auto it =
                std::find_if(rows.begin(), rows.end(), [&](const Song& r) { return r.get() == &song; });
            return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
        };
        s.Select = [this](int index, bool dontCall) {
            calls.push_back("select " + std::to_string(index) + (dontCall ? " quietly" : ""));
            if (!dontCall) {
                current = rows[static_cast<std::size_t>(index)];
            }
        };
        s.SlideToSong = [this](int index, bool) { calls.push_back("slide " + std::to_string(index)); };
        s.SlideToCurrentSong = [this](bool) { calls.push_back("slide current"); };
        s.SetIsInSongList = [this](bool in) {
            inSongList = in;
            calls.push_back(in ? "in list" : "left list");
        };
        s.SetSortingEnabled = [this](bool enabled) { sortingEnabled = enabled; };
    }

    // Catalogue order normally; while a query is in force the searched songs in the order of
    // their first chart in the result.
    void Rebuild(SongList::SongListSearch& panel) {
        calls.push_back("rebuild");
        panel.PrepareSearch();
        rows.clear();
        const auto songs = General::Catalogue::BeatmapUtils::GetSongs();
        if (!panel.IsSearching()) {
            rows.assign(songs.begin(), songs.end());
            return;
        }
        for (const auto& chart : panel.ChartList()) {
            const auto song = General::Catalogue::BeatmapUtils::GetSongByChartID(chart);
            if (std::find(rows.begin(), rows.end(), song) == rows.end()) {
                rows.push_back(song);
            }
        }
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& song : rows) {
            titles.push_back(song->SharingMetaData.Title);
        }
        return titles;
    }
};

} // namespace SearchPanelTest
