// Shared set-up of the chart search tests: the build's content folder, English texts, a catalogue
// from chapter data, and the search service over a given index database.
#pragma once

#include "engine/content/Resources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/Searching/Indexing/SearchingFacede.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace SearchingTest {

inline std::filesystem::path BuildContent() {
    return ORVANE_BUILD_CONTENT_DIR;
}

// Resources from the build's content folder and English texts (once per process).
inline void UseBuildContentInEnglish() {
    Engine::Resources::SetRoot(BuildContent());
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        manager.Initialize(Translation::LanguageType::English);
    }
    manager.SetLanguage(Translation::LanguageType::English);
}

// The content pack's catalogue.
inline void UsePackCatalogue() {
    General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(BuildContent() / "Catalogue" / "Chapters.json")));
}

// The facade's service from now on: one over the database at path (ICU rules of "en").
inline void UseService(const std::string& databasePath) {
    Searching::SearchingFacede::ResetService(
        [databasePath] { return std::make_unique<Searching::SongsSearchingService>(databasePath, "en"); });
}

using Entries = std::vector<std::pair<std::string, double>>;

} // namespace SearchingTest
