// Translation::InstallLocalizer: makes Lang the renderer behind Format::Localizer (the current
// culture follows the language through LanguageManager::SetLanguage).
#pragma once

namespace Translation {

// After LanguageManager::Initialize; main thread. Calling it again changes nothing.
void InstallLocalizer();

} // namespace Translation
