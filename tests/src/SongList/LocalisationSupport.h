// The game's own localisation files for the song-list tests, loaded once per test program.
#pragma once

#include "engine/content/Resources.h"
#include "src/Translation/LanguageManager.h"

namespace SongListTestSupport {

// Initialises the manager over content/Localization in English (once per process).
inline void UseEnglish() {
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        Engine::Resources::SetRoot(ORVANE_CONTENT_SOURCE_DIR);
        manager.Initialize(Translation::LanguageType::English);
    }
    manager.SetLanguage(Translation::LanguageType::English);
}

} // namespace SongListTestSupport
