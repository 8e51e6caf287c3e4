// Corvik::Locale::Corvang: the device's locale list, read once.
#pragma once

#include <string>

namespace Corvik::Locale {

// The system-language list as locale tags joined by ":" ("fr-FR:en-US"). On desktop Linux it
// comes from libCorvik's CorvikGetLocale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); it is fetched at
// the first call and kept, also when the fetch failed (then it is empty, and the failure logged).
class Corvang {
public:
    static std::string GetLocale();

private:
    static void DoGetLocale();
};

} // namespace Corvik::Locale
