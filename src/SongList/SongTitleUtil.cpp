// Song titles by the title policy.
#include "src/SongList/SongTitleUtil.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Translation/LanguageDetector.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace SongList {

namespace {

// A local static is built on first call, so the slot is ready even for callers that run during
// static initialisation.
std::atomic<int>& PolicySlot() {
    static std::atomic<int> slot{-1}; // -1: not read yet
    return slot;
}

bool Blank(const std::string& s) {
    // True for an empty string as well. The unsigned char matters: isspace is undefined for
    // negative values, which bytes of UTF-8 text can be where char is signed.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool CultureMatches(const std::vector<std::int32_t>& cultures) {
    using Translation::LanguageType;
    // NotDefined anywhere in the list rules out a match, even beside a language that would fit; an
    // empty list matches nothing either.
    if (std::find(cultures.begin(), cultures.end(), static_cast<std::int32_t>(LanguageType::NotDefined)) !=
        cultures.end())
        return false;
    const auto& system = Translation::LanguageDetector::GetDetectedSystemLanguages();
    const auto ui = Translation::LanguageManager::Instance().Language();
    return std::any_of(cultures.begin(), cultures.end(), [&](std::int32_t c) {
        const auto language = static_cast<LanguageType>(c);
        return language == ui || std::find(system.begin(), system.end(), language) != system.end();
    });
}

} // namespace

SongTitleUtil::TitlePolicy SongTitleUtil::Policy() {
    int value = PolicySlot().load();
    if (value < 0) {
        value = static_cast<int>(Configurations::VexCfg::Config().GameplaySetting.SongTitlePolicy);
        int expected = -1;
        // If SetPolicy stored a value since the load above, the exchange fails and expected
        // receives that value, so the player's choice wins over the configuration read here.
        if (!PolicySlot().compare_exchange_strong(expected, value))
            value = expected;
    }
    return static_cast<TitlePolicy>(value);
}

void SongTitleUtil::SetPolicy(TitlePolicy policy) {
    PolicySlot().store(static_cast<int>(policy));
}

const char* SongTitleUtil::GetSongTitleTemplateName(const General::Catalogue::BeatmapMetaData& data,
                                                    TitlePolicy policy) {
    switch (policy) {
    case TitlePolicy::CultureFriendly:
    case TitlePolicy::CultureGreedy:
        // Whitespace alone counts as no Latin form here, while the cases below test only for
        // empty: a LatinTitle of " " gives Original under CultureGreedy but Latin under
        // AlwaysLatin.
        if (Blank(data.LatinTitle) || CultureMatches(data.TitleCulture))
            return Original;
        return policy == TitlePolicy::CultureGreedy ? Both : Latin;
    case TitlePolicy::AlwaysOriginal:
        return Original;
    case TitlePolicy::AlwaysLatin:
        return data.LatinTitle.empty() ? Original : Latin;
    case TitlePolicy::AlwaysBoth:
        break;
    }
    // Reached by AlwaysBoth and by a policy value outside the enumeration.
    return data.LatinTitle.empty() ? Original : Both;
}

std::string SongTitleUtil::GetSongTitle(const General::Catalogue::BeatmapMetaData& data) {
    return GetSongTitle(data, Policy());
}

std::string SongTitleUtil::GetSongTitle(const General::Catalogue::BeatmapMetaData& data, TitlePolicy policy) {
    // Both titles are passed whichever template is chosen, so the template alone decides which are
    // shown.
    return Translation::Lang::Get(
        GetSongTitleTemplateName(data, policy),
        Translation::LangArgs{{"originalTitle", data.Title}, {"latinTitle", data.LatinTitle}});
}

} // namespace SongList
