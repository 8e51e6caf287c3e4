// The localisation fixture files of the translation tests, loaded once per test program.
#pragma once

#include "engine/content/Resources.h"
#include "src/Translation/LanguageManager.h"

namespace TranslationTestSupport {

// Points the built-in resources at the fixture files and initialises the manager in language
// (once per process the files are loaded; later calls only switch the language).
inline void UseLanguage(Translation::LanguageType language) {
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        manager.Initialize(language);
    }
    manager.SetLanguage(language);
}

} // namespace TranslationTestSupport
