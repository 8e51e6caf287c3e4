// Translation::InstallLocalizer: makes Lang the renderer behind Format::Localizer and keeps
// Format::CultureInfo's current culture on the current language's culture.
#pragma once

namespace Translation {

// After LanguageManager::Initialize; main thread. Calling it again changes nothing.
void InstallLocalizer();

} // namespace Translation
